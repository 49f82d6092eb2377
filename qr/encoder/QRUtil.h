#pragma once
// List helpers of the encoder and its process-wide cache of Reed-Solomon encoders.
#include "qr/encoder/QRFrame.h"
#include "qr/encoder/QRRsItem.h"

#include <memory>
#include <string>
#include <vector>

namespace qr {

class QRUtil {
public:
    // Most recently built first; kept for the process. Main thread only.
    static std::vector<std::shared_ptr<QRRsItem>> items;

    // A cached encoder for these parameters, built on first use; null for bad parameters.
    static std::shared_ptr<QRRsItem> initRs(int symsize, int gfpoly, int fcr, int prim, int nroots,
                                            int pad);

    // array[row][col + i] = value for i in 0..count-1.
    template <class Row, class V>
    static std::vector<Row>& memset(std::vector<Row>& array, int row, int col, V value, int count) {
        for (int i = 0; i < count; ++i) array[size_t(row)][size_t(col + i)] = value;
        return array;
    }
    // A list whose entries start..start+count-1 hold value (earlier entries default).
    template <class V>
    static std::vector<V> array_fill(int start, int count, const V& value) {
        std::vector<V> out(size_t(start > 0 ? start : 0));
        for (int i = 0; i < count; ++i) out.push_back(value);
        return out;
    }
    template <class V>
    static std::vector<V>& array_merge(std::vector<V>& a, const std::vector<V>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    template <class V>
    static std::vector<V> copyArray(const std::vector<V>& a) {
        return a;
    }
    static QRFrame copyFrame(const QRFrame& frame) { return frame; }
    static std::string str_repeat(const std::string& s, int n);
};

}  // namespace qr
