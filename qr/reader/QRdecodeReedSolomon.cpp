/*
 * Undoes the interleaving of the code words, repairs each block and joins the data parts. _RS8bit
 * computes syndromes, uses _calcDet to find how many bytes are wrong, then solves one linear
 * system for their positions and another for their values, both through _reduceToLU. G8Num is
 * built from an exponent of α, with -1 for zero and 0 for one, while fromVector and getVector
 * convert from and to byte values. A block that cannot be repaired makes the whole result empty.
 */
#include "qr/reader/QRdecode.h"
#include "qr/reader/ReaderTables.h"

namespace qr {

namespace {

using Matrix = std::vector<std::vector<G8Num>>;

// S(k) = r(α^k) for k = 0 .. count - 1, the last byte being the coefficient of x^0.
std::vector<G8Num> syndromes(const std::vector<int>& block, int count) {
    const int len = int(block.size());
    std::vector<G8Num> s(size_t(count), G8Num(-1));
    for (int k = 0; k < count; ++k) {
        G8Num sum(-1);
        for (int j = 0; j < len; ++j) {
            const G8Num r = G8Num::fromVector(uint32_t(block[size_t(len - 1 - j)]));
            // The exponent j * k grows past 254 in longer blocks, so G8Num has to reduce it. For k
            // = 0 the sum is simply the XOR of the bytes.
            sum = sum.plus(r.multiply(G8Num(j * k)));
        }
        s[size_t(k)] = sum;
    }
    return s;
}

bool allZero(const std::vector<G8Num>& s) {
    for (const G8Num& v : s)
        if (!v.isZero()) return false;
    return true;
}

G8Num power(const G8Num& x, int e) {
    G8Num r(0);
    for (int i = 0; i < e; ++i) r = r.multiply(x);
    return r;
}

}  // namespace

std::vector<int> QRdecode::_ReedSolomon(const std::vector<CodeWord>& words,
                                        const FormatBits& format, int version) {
    const auto layout = blockLayout(version, LevelBits(format[0] * 2 + format[1]));
    // This length test is what keeps words[next++] in range in the two loops below.
    if (!layout || int(words.size()) < layout->totalWords()) return {};

    std::vector<int> dataCount;
    for (int b = 0; b < layout->blocks1; ++b) dataCount.push_back(layout->data1);
    for (int b = 0; b < layout->blocks2; ++b) dataCount.push_back(layout->data2);
    std::vector<std::vector<int>> blocks(dataCount.size());
    size_t next = 0;
    // Words are dealt out one per block in turn, and a shorter block drops out once full. Data
    // counts of 2 and 3 give the order b0, b1, b0, b1, b1. The last block must be the longest, as
    // its count bounds the loop.
    for (int i = 0; i < dataCount.back(); ++i)
        for (size_t b = 0; b < blocks.size(); ++b)
            if (i < dataCount[b]) blocks[b].push_back(_readByteData(words[next++]));
    for (int i = 0; i < layout->ecPerBlock; ++i)
        for (auto& block : blocks) block.push_back(_readByteData(words[next++]));

    std::vector<int> data;
    for (size_t b = 0; b < blocks.size(); ++b) {
        if (!_RS8bit(blocks[b], dataCount[b], layout->ecPerBlock, layout->correctable)) return {};
        data.insert(data.end(), blocks[b].begin(), blocks[b].begin() + dataCount[b]);
    }
    return data;
}

// Follows the Peterson scheme. With one wrong byte of error e at exponent l, S(0) = e and S(1) =
// e·α^l, so the locator solves to α^l and the magnitude to S(0).
bool QRdecode::_RS8bit(std::vector<int>& block, int /*dataCount*/, int ecCount, int t) {
    const int len = int(block.size());
    const std::vector<G8Num> S = syndromes(block, ecCount);
    if (allZero(S)) return true;
    // The largest index read is S(2n - 1), so t = 3 needs S(0) to S(5).
    if (2 * t > ecCount) return false;  // the locator system would read past the syndromes

    // Starts from the most errors allowed and shrinks until the system has a unique solution; that
    // size is the assumed number of errors.
    int n = t;
    while (n > 0 && _calcDet(S, n) == 0) --n;
    if (n == 0) return false;

    // Locator: Σ_j S(i + j)·x(j) = S(i + n), and Λ(n - c) = x(c).
    Matrix m(size_t(n), std::vector<G8Num>(size_t(n) + 1, G8Num(-1)));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) m[size_t(i)][size_t(j)] = S[size_t(i + j)];
        m[size_t(i)][size_t(n)] = S[size_t(i + n)];
    }
    for (int col = 0; col < n; ++col) _reduceToLU(m, col);
    std::vector<G8Num> lambda(size_t(n) + 1, G8Num(-1));
    lambda[0] = G8Num(0);
    // The elimination does not swap rows, so the unknown solved by a row is found from its one
    // non-zero column, not from the row number.
    for (int row = 0; row < n; ++row)
        for (int c = 0; c < n; ++c)
            if (!m[size_t(row)][size_t(c)].isZero()) lambda[size_t(n - c)] = m[size_t(row)][size_t(n)];

    // Roots α^l of X^n + Λ1·X^(n-1) + .. + Λn point at byte len - 1 - l.
    std::vector<int> locators;
    for (int l = 0; l < len; ++l) {
        const G8Num x(l);
        G8Num value(-1);
        for (int i = 0; i <= n; ++i) value = value.plus(lambda[size_t(i)].multiply(power(x, n - i)));
        if (value.isZero()) locators.push_back(l);
    }
    // A locator with a root outside the block, or a repeated one, gives fewer positions than
    // errors, and the block is given up unchanged.
    if (int(locators.size()) != n) return false;

    // Magnitudes: Σ_c e(c)·X(c)^m = S(m) for m = 0 .. n - 1.
    Matrix e(size_t(n), std::vector<G8Num>(size_t(n) + 1, G8Num(-1)));
    for (int row = 0; row < n; ++row) {
        for (int c = 0; c < n; ++c) e[size_t(row)][size_t(c)] = G8Num(locators[size_t(c)] * row);
        e[size_t(row)][size_t(n)] = S[size_t(row)];
    }
    for (int col = 0; col < n; ++col) _reduceToLU(e, col);
    for (int row = 0; row < n; ++row) {
        for (int c = 0; c < n; ++c) {
            // After the elimination a row holds a single 1 among its coefficients, and that column
            // tells which locator the row's magnitude belongs to.
            if (e[size_t(row)][size_t(c)].getVector() != 1) continue;
            int& byte = block[size_t(len - 1 - locators[size_t(c)])];
            // Addition in GF(256) is XOR, so adding the error again cancels it.
            byte ^= int(e[size_t(row)][size_t(n)].getVector());
            break;
        }
    }
    // Checks the full set of syndromes, since with fewer than t errors the solving steps use just
    // the first 2n. A false result here leaves the altered bytes in the block.
    return allZero(syndromes(block, ecCount));
}

// Multiplies the pivots of a forward elimination. Rows are marked as used rather than swapped; a
// swap would change only the sign, which does not exist in GF(256). A column without a pivot means
// the determinant is 0.
uint32_t QRdecode::_calcDet(const std::vector<G8Num>& S, int n) {
    Matrix m(size_t(n), std::vector<G8Num>(size_t(n), G8Num(-1)));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (size_t(i + j) < S.size()) m[size_t(i)][size_t(j)] = S[size_t(i + j)];
    G8Num det(0);
    std::vector<bool> used(size_t(n), false);
    for (int k = 0; k < n; ++k) {
        int pivot = -1;
        for (int r = 0; r < n && pivot < 0; ++r)
            if (!used[size_t(r)] && !m[size_t(r)][size_t(k)].isZero()) pivot = r;
        if (pivot < 0) return 0;
        const G8Num p = m[size_t(pivot)][size_t(k)];
        det = det.multiply(p);
        const G8Num inv = p.inverse();
        for (int c = k; c < n; ++c) m[size_t(pivot)][size_t(c)] = m[size_t(pivot)][size_t(c)].multiply(inv);
        for (int r = 0; r < n; ++r) {
            if (used[size_t(r)] || r == pivot || m[size_t(r)][size_t(k)].isZero()) continue;
            const G8Num f = m[size_t(r)][size_t(k)];
            for (int c = k; c < n; ++c)
                m[size_t(r)][size_t(c)] = m[size_t(r)][size_t(c)].plus(m[size_t(pivot)][size_t(c)].multiply(f));
        }
        used[size_t(pivot)] = true;
    }
    return det.getVector();
}

// Must be called with col rising from 0, because a row counts as already used when it has a
// non-zero entry in an earlier column. The system must be non-singular: _RS8bit ensures this by a
// non-zero determinant for the locators and by distinct positions for the magnitudes.
void QRdecode::_reduceToLU(Matrix& m, int col) {
    const int rows = int(m.size());
    if (rows == 0) return;
    const int width = int(m[0].size());
    int pivot = 0;
    for (int r = 0; r < rows; ++r) {
        if (m[size_t(r)][size_t(col)].isZero()) continue;
        bool earlierZero = true;
        for (int c = 0; c < col && earlierZero; ++c) earlierZero = m[size_t(r)][size_t(c)].isZero();
        if (earlierZero) {
            pivot = r;
            break;
        }
    }
    const G8Num inv = m[size_t(pivot)][size_t(col)].inverse();
    for (int c = col; c < width; ++c) m[size_t(pivot)][size_t(c)] = m[size_t(pivot)][size_t(c)].multiply(inv);
    for (int r = 0; r < rows; ++r) {
        if (r == pivot || m[size_t(r)][size_t(col)].isZero()) continue;
        // f has to be a copy, as the first pass of the loop below clears the entry it came from.
        const G8Num f = m[size_t(r)][size_t(col)];
        for (int c = col; c < width; ++c)
            m[size_t(r)][size_t(c)] = m[size_t(r)][size_t(c)].plus(m[size_t(pivot)][size_t(c)].multiply(f));
    }
}

}  // namespace qr
