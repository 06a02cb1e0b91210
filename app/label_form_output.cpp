/*
 * Copies composed results back into the main form: the corrected size, margin and gap text into
 * the named line edits, the placeholder into the content memo after empty content, and the label
 * image scaled to the preview area's height. showComposedLabel is simply markEmptyContent followed
 * by showPreview.
 */
#include "app/label_form_output.h"

#include "app/main_form.h"
#include "app/panels/content_panel.h"
#include "app/preview_picture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>

namespace tervona::app {

void writeBackLabelFields(MainForm& form, const label::LabelSettings& settings) {
    const std::pair<const char*, const QString*> fields[] = {
        {"edt_size_w", &settings.edt_size_w},     {"edt_size_h", &settings.edt_size_h},
        {"edt_all_w", &settings.edt_all_w},       {"edt_all_h", &settings.edt_all_h},
        {"edt_margin_t", &settings.edt_margin_t}, {"edt_margin_b", &settings.edt_margin_b},
        {"edt_slot", &settings.edt_slot}};
    for (const auto& [name, text] : fields) {
        auto* field = form.findChild<QLineEdit*>(name);
        // A field the form lacks is skipped, and one whose text already matches is not set again,
        // which would move its cursor to the end and clear its undo history.
        if (field != nullptr && field->text() != *text) field->setText(*text);
    }
}

void showComposedLabel(MainForm& form, const label::ComposedLabel& label) {
    markEmptyContent(form, label);
    showPreview(form, label.image);
}

void markEmptyContent(MainForm& form, const label::ComposedLabel& label) {
    if (label.contentWasEmpty) form.content->Memo1->setPlainText(label::kContentPlaceholder);
}

void showPreview(MainForm& form, const QImage& picture) {
    QLabel* area = form.Image_bar;
    area->setPixmap(QPixmap::fromImage(previewPicture(picture, area->height())));
}

}  // namespace tervona::app
