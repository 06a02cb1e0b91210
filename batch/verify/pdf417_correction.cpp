/*
 * Corrects PDF417 codewords by Reed-Solomon decoding over the integers modulo 929, with 3 as the
 * generator. It takes the syndromes of the received word at 3^1 to 3^k, grows an error locator by
 * Berlekamp-Massey from the erasures' own locator, finds its roots by trying every position, and
 * gets each error's size from the evaluator and the locator's derivative. Codeword p stands for
 * the power x^(n-1-p), so the first codeword is the highest coefficient. The power and log tables
 * are built once, on first use, and shared by every call.
 */
#include "batch/verify/pdf417_correction.h"

#include <algorithm>
#include <array>

namespace tervona::verify {
namespace {

constexpr int kField = 929;
constexpr int kGenerator = 3;

int add(int a, int b) { return (a + b) % kField; }
int subtract(int a, int b) { return (a - b + kField) % kField; }
int multiply(int a, int b) { return int(static_cast<long>(a) * b % kField); }

// Powers of the generator and their logarithms.
struct Tables {
    std::array<int, kField> power{};
    std::array<int, kField> log{};
    Tables() {
        int x = 1;
        // Powers of 3 take every non-zero value once over these 928 steps, so log inverts power;
        // log[0] is left at 0.
        for (int i = 0; i < kField - 1; ++i) {
            power[std::size_t(i)] = x;
            log[std::size_t(x)] = i;
            x = multiply(x, kGenerator);
        }
    }
};

const Tables& tables() {
    static const Tables made;
    return made;
}

// The exponent is brought into 0..927 even when negative: power(-1) is power(927), which is 3^-1,
// and power(928) is 1.
int power(int exponent) { return tables().power[std::size_t(((exponent % (kField - 1)) + kField - 1) % (kField - 1))]; }
// a^-1 = 3^(928 - log a). For example, inverse(3) = 3^927 = 310, since 3 * 310 = 930 ≡ 1.
// Meaningful only for non-zero a.
int inverse(int a) { return power(kField - 1 - tables().log[std::size_t(a)]); }

// A polynomial by its coefficients, lowest power first.
using Polynomial = std::vector<int>;

int evaluate(const Polynomial& p, int x) {
    int value = 0;
    // Horner's rule, from the highest coefficient down.
    for (auto c = p.rbegin(); c != p.rend(); ++c) value = add(multiply(value, x), *c);
    return value;
}

// p - factor * x * q
Polynomial minusShifted(const Polynomial& p, int factor, const Polynomial& q) {
    Polynomial result = p;
    if (result.size() < q.size() + 1) result.resize(q.size() + 1, 0);
    // Coefficient i of q lands on x^(i+1). With q equal to p and factor X, this multiplies p by (1
    // - X x).
    for (std::size_t i = 0; i < q.size(); ++i) result[i + 1] = subtract(result[i + 1], multiply(factor, q[i]));
    return result;
}

int degree(const Polynomial& p) {
    for (int i = int(p.size()) - 1; i >= 0; --i)
        if (p[std::size_t(i)] != 0) return i;
    // An all-zero polynomial counts as degree 0.
    return 0;
}

// S(3^1) .. S(3^k) of the received word, highest power first.
std::vector<int> syndromes(const std::vector<int>& codewords, int checkCount) {
    std::vector<int> s(std::size_t(checkCount), 0);
    for (int i = 0; i < checkCount; ++i) {
        const int x = power(i + 1);
        int value = 0;
        // The codewords are taken highest power first, so each syndrome is the word evaluated by
        // Horner's rule at 3^(i+1).
        for (const int c : codewords) value = add(multiply(value, x), c);
        s[std::size_t(i)] = value;
    }
    return s;
}

// The error locator of the erasures and unknown errors together
// (Berlekamp-Massey started from the erasures' locator); its degree is the
// number of codewords to change.
Polynomial errorLocator(const std::vector<int>& s, const std::vector<int>& erasureLocators) {
    Polynomial locator{1};
    // Each erasure with locator X multiplies in (1 - X x), so the starting locator's degree equals
    // the erasure count.
    for (const int x : erasureLocators) locator = minusShifted(locator, x, locator);
    Polynomial previous = locator;
    int length = int(erasureLocators.size());
    const int erased = length;
    // Only the syndromes beyond the first `erased` are left for unknown errors, which is why the
    // length test below is shifted by `erased`.
    for (int r = erased + 1; r <= int(s.size()); ++r) {
        int discrepancy = 0;
        for (int i = 0; i <= length && i < int(locator.size()); ++i)
            if (r - i >= 1) discrepancy = add(discrepancy, multiply(locator[std::size_t(i)], s[std::size_t(r - i - 1)]));
        // With no discrepancy the locator stands, and the correction term moves up one power.
        if (discrepancy == 0) {
            previous.insert(previous.begin(), 0);
            continue;
        }
        Polynomial next = minusShifted(locator, discrepancy, previous);
        // When the locator must grow, the old locator divided by the discrepancy becomes the next
        // correction term, and the length becomes r + erased - length.
        if (2 * length <= r + erased - 1) {
            const int scale = inverse(discrepancy);
            previous = locator;
            for (int& c : previous) c = multiply(c, scale);
            length = r + erased - length;
        } else {
            previous.insert(previous.begin(), 0);
        }
        locator = std::move(next);
    }
    // A degree that differs from the tracked length means no locator of that many changes fits the
    // syndromes.
    locator.resize(std::size_t(degree(locator)) + 1);
    return degree(locator) == length ? locator : Polynomial{};
}

}  // namespace

int correctPdf417Codewords(std::vector<int>& codewords, int checkCount, const std::vector<int>& erasures,
                           int reserved) {
    const int n = int(codewords.size());
    // At least one data codeword is required, and n below 929 keeps each position's power
    // 3^(n-1-p) distinct.
    if (checkCount < 1 || checkCount >= n || n >= kField) return -1;
    for (int& c : codewords)
        if (c < 0 || c >= kField) c = 0;
    const std::vector<int> s = syndromes(codewords, checkCount);
    // All syndromes are zero, so the word is already a codeword.
    if (std::all_of(s.begin(), s.end(), [](int v) { return v == 0; })) return 0;
    const int budget = checkCount - reserved;
    if (int(erasures.size()) > budget) return -1;
    std::vector<int> erasureLocators;
    for (const int position : erasures) {
        if (position < 0 || position >= n) return -1;
        // For example, with n = 10, position 9 gets locator 3^0 = 1 and position 0 gets 3^9.
        erasureLocators.push_back(power(n - 1 - position));
    }
    const Polynomial locator = errorLocator(s, erasureLocators);
    if (locator.empty()) return -1;
    const int changes = degree(locator);
    const int errors = changes - int(erasures.size());
    // Each unknown error costs two check codewords and each erasure one. For example, with 8 check
    // codewords and 2 reserved, 1 erasure leaves room for 2 errors (2*2+1 ≤ 6) but not 3.
    if (changes == 0 || errors < 0 || 2 * errors + int(erasures.size()) > budget) return -1;
    // The evaluator: S(x) times the locator, below x^k.
    Polynomial evaluator(std::size_t(checkCount), 0);
    // The evaluator is S(x)Λ(x) mod x^k, with s[i] as the coefficient of x^i.
    for (int i = 0; i < checkCount; ++i)
        for (int j = 0; j <= i && j < int(locator.size()); ++j)
            evaluator[std::size_t(i)] = add(evaluator[std::size_t(i)], multiply(locator[std::size_t(j)], s[std::size_t(i - j)]));
    Polynomial derivative;
    // The formal derivative puts i * locator[i] on x^(i-1).
    for (std::size_t i = 1; i < locator.size(); ++i) derivative.push_back(multiply(int(i % kField), locator[i]));
    std::vector<int> corrected = codewords;
    int found = 0;
    // Position p holds an error when the locator vanishes at the inverse of its X = 3^(n-1-p).
    for (int position = 0; position < n; ++position) {
        const int xInverse = inverse(power(n - 1 - position));
        if (evaluate(locator, xInverse) != 0) continue;
        const int slope = evaluate(derivative, xInverse);
        if (slope == 0) return -1;
        // Forney's formula for syndromes that start at 3^1: the error is -Ω(X^-1) / Λ'(X^-1),
        // taken off the received value.
        const int error = subtract(0, multiply(evaluate(evaluator, xInverse), inverse(slope)));
        corrected[std::size_t(position)] = subtract(corrected[std::size_t(position)], error);
        ++found;
    }
    // Fewer roots than the locator's degree means some roots lie at no position of the word.
    if (found != changes) return -1;
    const std::vector<int> check = syndromes(corrected, checkCount);
    // The syndromes are recomputed on the corrected copy, and only a clean result is moved into
    // the caller's vector.
    if (!std::all_of(check.begin(), check.end(), [](int v) { return v == 0; })) return -1;
    codewords = std::move(corrected);
    return changes;
}

}  // namespace tervona::verify
