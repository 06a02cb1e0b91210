#include "encode/gs1_ai_table.h"

#include <array>

namespace tervona::encode {
namespace {

using C = Gs1Check;

constexpr Gs1Component fixedDigits(int n, Gs1Check check = C::None) {
    return {Gs1Charset::Numeric, n, n, check};
}
constexpr Gs1Component upToDigits(int n) { return {Gs1Charset::Numeric, 1, n, C::None}; }
constexpr Gs1Component upToChars(int n) { return {Gs1Charset::Cset82, 1, n, C::None}; }
constexpr Gs1Component kDate = fixedDigits(6, C::Date);
constexpr Gs1Component kNone{};

constexpr Gs1Companions kTradeItem{{"01", "02"}};
constexpr Gs1Companions kGtin{{"01", ""}};
constexpr Gs1Companions kAlone{};

// The AIs that labels of trade items, logistic units, locations, assets and
// medical devices carry: each one's length, character set, check digit or
// date, and the AIs it must come with.
// clang-format off
constexpr std::array<Gs1AiEntry, 70> kEntries{{
    {"00",   -1, fixedDigits(18, C::CheckDigit), kNone, kAlone},   // SSCC
    {"01",   -1, fixedDigits(14, C::CheckDigit), kNone, kAlone},   // GTIN
    {"02",   -1, fixedDigits(14, C::CheckDigit), kNone, {{"37", ""}}},  // GTIN of contained items
    {"10",   -1, upToChars(20), kNone, kTradeItem},   // batch or lot
    {"11",   -1, kDate, kNone, kTradeItem},           // production date
    {"12",   -1, kDate, kNone, kAlone},               // due date
    {"13",   -1, kDate, kNone, kTradeItem},           // packaging date
    {"15",   -1, kDate, kNone, kTradeItem},           // best before
    {"16",   -1, kDate, kNone, kTradeItem},           // sell by
    {"17",   -1, kDate, kNone, kTradeItem},           // expiry
    {"20",   -1, fixedDigits(2), kNone, kTradeItem},  // variant
    {"21",   -1, upToChars(20), kNone, kGtin},        // serial
    {"22",   -1, upToChars(20), kNone, kGtin},        // consumer product variant
    {"235",  -1, upToChars(28), kNone, kGtin},        // third party serial
    {"240",  -1, upToChars(30), kNone, kGtin},        // additional product identification
    {"241",  -1, upToChars(30), kNone, kGtin},        // customer part number
    {"242",  -1, upToDigits(6), kNone, kGtin},        // made-to-order variation
    {"243",  -1, upToChars(20), kNone, kGtin},        // packaging component
    {"250",  -1, upToChars(30), kNone, kGtin},        // secondary serial
    {"251",  -1, upToChars(30), kNone, kGtin},        // reference to source entity
    {"253",  -1, fixedDigits(13, C::CheckDigit), {Gs1Charset::Cset82, 0, 17, C::None}, kAlone},  // GDTI
    {"254",  -1, upToChars(20), kNone, {{"414", ""}}},  // GLN extension
    {"255",  -1, fixedDigits(13, C::CheckDigit), {Gs1Charset::Numeric, 0, 12, C::None}, kAlone},  // GCN
    {"30",   -1, upToDigits(8), kNone, kTradeItem},   // variable count
    {"310",   5, fixedDigits(6), kNone, kTradeItem},  // net weight, kg
    {"311",   5, fixedDigits(6), kNone, kTradeItem},  // length, m
    {"312",   5, fixedDigits(6), kNone, kTradeItem},  // width, m
    {"313",   5, fixedDigits(6), kNone, kTradeItem},  // depth, m
    {"314",   5, fixedDigits(6), kNone, kTradeItem},  // area, m2
    {"315",   5, fixedDigits(6), kNone, kTradeItem},  // net volume, l
    {"316",   5, fixedDigits(6), kNone, kTradeItem},  // net volume, m3
    {"320",   5, fixedDigits(6), kNone, kTradeItem},  // net weight, lb
    {"330",   5, fixedDigits(6), kNone, kTradeItem},  // logistic weight, kg
    {"331",   5, fixedDigits(6), kNone, kAlone},      // logistic length, m
    {"332",   5, fixedDigits(6), kNone, kAlone},      // logistic width, m
    {"333",   5, fixedDigits(6), kNone, kAlone},      // logistic depth, m
    {"334",   5, fixedDigits(6), kNone, kAlone},      // logistic area, m2
    {"335",   5, fixedDigits(6), kNone, kAlone},      // logistic volume, l
    {"336",   5, fixedDigits(6), kNone, kAlone},      // logistic volume, m3
    {"337",   5, fixedDigits(6), kNone, kTradeItem},  // kilograms per square metre
    {"340",   5, fixedDigits(6), kNone, kAlone},      // logistic weight, lb
    {"350",   5, fixedDigits(6), kNone, kTradeItem},  // area, square inches
    {"356",   5, fixedDigits(6), kNone, kTradeItem},  // net weight, troy ounces
    {"357",   5, fixedDigits(6), kNone, kTradeItem},  // net volume, ounces
    {"360",   5, fixedDigits(6), kNone, kTradeItem},  // net volume, quarts
    {"364",   5, fixedDigits(6), kNone, kTradeItem},  // net volume, cubic inches
    {"37",   -1, upToDigits(8), kNone, {{"02", ""}}}, // count of contained items
    {"390",   9, upToDigits(15), kNone, {{"8020", "255"}}},  // amount payable, local currency
    {"391",   9, fixedDigits(3, C::Iso3166), upToDigits(15), {{"8020", "255"}}},  // with currency
    {"392",   9, upToDigits(15), kNone, kGtin},        // amount payable, variable measure
    {"393",   9, fixedDigits(3, C::Iso3166), upToDigits(15), kGtin},  // with currency
    {"400",  -1, upToChars(30), kNone, kAlone},       // customer's purchase order
    {"401",  -1, upToChars(30), kNone, kAlone},       // consignment number (GINC)
    {"402",  -1, fixedDigits(17, C::CheckDigit), kNone, kAlone},  // shipment number (GSIN)
    {"403",  -1, upToChars(30), kNone, {{"00", ""}}}, // routing code
    {"410",  -1, fixedDigits(13, C::CheckDigit), kNone, kAlone},  // ship to (GLN)
    {"411",  -1, fixedDigits(13, C::CheckDigit), kNone, kAlone},  // bill to
    {"412",  -1, fixedDigits(13, C::CheckDigit), kNone, kAlone},  // purchased from
    {"413",  -1, fixedDigits(13, C::CheckDigit), kNone, kAlone},  // ship for
    {"414",  -1, fixedDigits(13, C::CheckDigit), kNone, kAlone},  // physical location
    {"415",  -1, fixedDigits(13, C::CheckDigit), kNone, kAlone},  // invoicing party
    {"416",  -1, fixedDigits(13, C::CheckDigit), kNone, kAlone},  // production or service location
    {"417",  -1, fixedDigits(13, C::CheckDigit), kNone, kAlone},  // party
    {"420",  -1, upToChars(20), kNone, kAlone},       // ship to postal code
    {"421",  -1, fixedDigits(3, C::Iso3166), upToChars(9), kAlone},  // with country
    {"422",  -1, fixedDigits(3, C::Iso3166), kNone, kTradeItem},    // country of origin
    {"7003", -1, fixedDigits(10, C::DateHourMinute), kNone, kGtin},  // expiry date and time
    {"8003", -1, fixedDigits(14, C::CheckDigit), {Gs1Charset::Cset82, 0, 16, C::None}, kAlone},  // GRAI
    {"8004", -1, upToChars(30), kNone, kAlone},       // GIAI
    {"8005", -1, fixedDigits(6), kNone, kTradeItem},  // price per unit of measure
}};
// clang-format on

// The rows that follow: the AIs 8008, 8020, 710-715 and 90-99.
// clang-format off
constexpr std::array<Gs1AiEntry, 18> kMoreEntries{{
    {"8008", -1, {Gs1Charset::Numeric, 8, 12, C::DateTime}, kNone, kTradeItem},  // production date and time
    {"8020", -1, upToChars(25), kNone, {{"415", ""}}},  // payment slip reference
    {"710",  -1, upToChars(20), kNone, kGtin},          // national healthcare reimbursement numbers
    {"711",  -1, upToChars(20), kNone, kGtin},
    {"712",  -1, upToChars(20), kNone, kGtin},
    {"713",  -1, upToChars(20), kNone, kGtin},
    {"714",  -1, upToChars(20), kNone, kGtin},
    {"715",  -1, upToChars(20), kNone, kGtin},
    {"90",   -1, upToChars(30), kNone, kAlone},         // mutually agreed between partners
    {"91",   -1, upToChars(90), kNone, kAlone},         // company internal
    {"92",   -1, upToChars(90), kNone, kAlone},
    {"93",   -1, upToChars(90), kNone, kAlone},
    {"94",   -1, upToChars(90), kNone, kAlone},
    {"95",   -1, upToChars(90), kNone, kAlone},
    {"96",   -1, upToChars(90), kNone, kAlone},
    {"97",   -1, upToChars(90), kNone, kAlone},
    {"98",   -1, upToChars(90), kNone, kAlone},
    {"99",   -1, upToChars(90), kNone, kAlone},
}};
// clang-format on

constexpr std::array<Gs1AiEntry, kEntries.size() + kMoreEntries.size()> joined() {
    std::array<Gs1AiEntry, kEntries.size() + kMoreEntries.size()> all{};
    std::size_t i = 0;
    for (const Gs1AiEntry& entry : kEntries) all[i++] = entry;
    for (const Gs1AiEntry& entry : kMoreEntries) all[i++] = entry;
    return all;
}

constexpr auto kAll = joined();

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::span<const Gs1AiEntry> gs1AiEntries() { return kAll; }

const Gs1AiEntry* findGs1Ai(std::string_view text, int& aiLength) {
    for (const Gs1AiEntry& entry : kAll) {
        const std::size_t n = entry.digits.size();
        if (text.substr(0, n) != entry.digits) continue;
        if (entry.familyMaxDigit < 0) {
            aiLength = int(n);
            return &entry;
        }
        if (text.size() > n && isDigit(text[n]) && text[n] - '0' <= entry.familyMaxDigit) {
            aiLength = int(n) + 1;
            return &entry;
        }
    }
    return nullptr;
}

bool gs1PredefinedLength(std::string_view ai) {
    if (ai.size() < 2 || !isDigit(ai[0]) || !isDigit(ai[1])) return false;
    const int two = (ai[0] - '0') * 10 + (ai[1] - '0');
    return two <= 4 || (two >= 11 && two <= 20) || two == 23 || (two >= 31 && two <= 36) || two == 41;
}

int gs1CheckDigit(std::string_view digits) {
    int sum = 0;
    int weight = 3;  // the digit next to the check digit weighs 3
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        sum += (*it - '0') * weight;
        weight = 4 - weight;
    }
    return (10 - sum % 10) % 10;
}

}  // namespace tervona::encode
