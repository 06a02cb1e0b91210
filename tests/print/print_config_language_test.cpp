// "打印语言" and "打印机分辨率" of the print settings window: one choice per
// printer, shown for the printer in cb_printers, and never with A4 sheets.
#include <gtest/gtest.h>

#include "print/windows/print_config_window.h"
#include "tests/print/print_config_window_fixture.h"

namespace tervona::print::testing {
namespace {

// Same window as the base fixture, but rebuilt with three printers so the per-printer language
// choices can be switched; the printerless window made by the base SetUp is destroyed when window_
// is replaced.
class PrintConfigLanguage : public PrintConfigWindowTest {
protected:
    void SetUp() override {
        PrintConfigWindowTest::SetUp();
        window_ = std::make_unique<Tfrm_Print_config>(folder_.path() + "/", dialogs_, layout_,
                                                      QStringList{"Zebra", "TSC", "Office"});
    }
    // Reads the language and resolution the window currently shows, which belong to whatever
    // printer cb_printers has selected.
    LanguageChoice shown() { return window_->printerChoice().language; }
};

// Both lists are read item by item; the first printer starts on the driver at 203, the first item
// of each list.
TEST_F(PrintConfigLanguage, ListsAreInTheWindowsChineseAndStartOnTheDriver) {
    QStringList languages, dpis;
    for (int i = 0; i < list("cb_language")->count(); ++i) languages << list("cb_language")->itemText(i);
    for (int i = 0; i < list("cb_printer_dpi")->count(); ++i) dpis << list("cb_printer_dpi")->itemText(i);
    EXPECT_EQ(languages, (QStringList{"系统驱动", "ZPL", "TSPL"}));
    EXPECT_EQ(dpis, (QStringList{"203", "300", "600"}));
    EXPECT_EQ(shown(), (LanguageChoice{PrinterLanguage::Driver, 203}));
}

// Zebra is set to ZPL at 300. TSC, never touched, shows driver/203. Choosing TSPL for TSC and
// going back to Zebra must bring back ZPL/300. Office, never chosen for, must not appear in the
// stored map, while TSC keeps the untouched 203.
TEST_F(PrintConfigLanguage, EachPrinterKeepsItsOwnChoice) {
    choose("cb_language", 1);
    choose("cb_printer_dpi", 1);
    EXPECT_EQ(window_->printerChoice().cb_printers, "Zebra");
    EXPECT_EQ(shown(), (LanguageChoice{PrinterLanguage::Zpl, 300}));
    choose("cb_printers", 1);
    EXPECT_EQ(shown(), (LanguageChoice{PrinterLanguage::Driver, 203}));
    choose("cb_language", 2);
    choose("cb_printers", 0);
    EXPECT_EQ(shown(), (LanguageChoice{PrinterLanguage::Zpl, 300}));
    const PrinterLanguages expected = {{"Zebra", {PrinterLanguage::Zpl, 300}},
                                       {"TSC", {PrinterLanguage::Tspl, 203}}};
    EXPECT_EQ(window_->printerLanguages(), expected);
}

TEST_F(PrintConfigLanguage, StoredChoicesShowForTheChosenPrinter) {
    // Storing choices alone leaves the shown pair at a default-constructed LanguageChoice until
    // the printer list is changed.
    window_->setPrinterLanguages({{"TSC", {PrinterLanguage::Tspl, 600}}});
    EXPECT_EQ(shown(), (LanguageChoice{}));
    // Unlike the other lists, a plain setCurrentIndex on the printer list, with no activated
    // signal, is enough to show that printer's stored choice.
    list("cb_printers")->setCurrentIndex(1);  // as the settings load selects it
    EXPECT_EQ(list("cb_language")->currentText(), "TSPL");
    EXPECT_EQ(list("cb_printer_dpi")->currentText(), "600");
}

// Stored entries use text names. "escpos" is no language the window lists and 4000000000 is no
// resolution it lists, so only Zebra survives, and converting back gives the same single entry.
TEST_F(PrintConfigLanguage, StoredChoicesTheWindowDoesNotOfferAreLeftOut) {
    const settings::StoredPrinterLanguages stored = {{"Zebra", {"zpl", 300}},
                                                     {"TSC", {"escpos", 203}},
                                                     {"Office", {"tspl", 4000000000LL}}};
    const PrinterLanguages expected = {{"Zebra", {PrinterLanguage::Zpl, 300}}};
    EXPECT_EQ(languagesFromStored(stored), expected);
    EXPECT_EQ(storedLanguages(expected), (settings::StoredPrinterLanguages{{"Zebra", {"zpl", 300}}}));
}

// language is an index into cb_language (0 driver, 1 ZPL, 2 TSPL); refused says whether OK must be
// turned down with the A4 message.
struct A4Case {
    const char* name;
    int language;
    bool refused;
};

class PrintConfigA4Language : public PrintConfigLanguage,
                              public ::testing::WithParamInterface<A4Case> {};

// With A4 ticked, any language but the driver makes OK show one error and keep the window open,
// and even close() cannot hide it. Switching back to the driver lets the next OK close it.
TEST_P(PrintConfigA4Language, A4SheetsGoThroughTheDriverOnly) {
    window_->show();
    check("cb_a4")->setChecked(true);
    choose("cb_language", GetParam().language);
    pressOk();
    if (!GetParam().refused) {
        EXPECT_TRUE(dialogs_.messages.empty());
        EXPECT_FALSE(window_->isVisible());
        return;
    }
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].text, kA4NeedsDriverMessage);
    EXPECT_EQ(dialogs_.messages[0].icon, OperatorDialogs::Icon::Error);
    EXPECT_TRUE(window_->isVisible());
    window_->close();
    EXPECT_TRUE(window_->isVisible());
    // Back to the driver, the same OK closes it.
    choose("cb_language", 0);
    pressOk();
    EXPECT_FALSE(window_->isVisible());
}

// The name generator turns each case's name into the test name, so failures read Driver, Zpl or
// Tspl instead of an index.
INSTANTIATE_TEST_SUITE_P(Languages, PrintConfigA4Language,
                         ::testing::Values(A4Case{"Driver", 0, false}, A4Case{"Zpl", 1, true},
                                           A4Case{"Tspl", 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tervona::print::testing
