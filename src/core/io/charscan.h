#pragma once
#include <QtCore/qalgorithms.h>
#include <QtGlobal>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace qm::core {

// Index of the first of the characters Cs in d[i..n), or n. Sheets are long
// runs of ordinary text between the few characters a scanner stops at, so the
// text is looked at eight characters at a time.
template <char16_t... Cs> inline qsizetype findFirstOf(const char16_t *d, qsizetype i, qsizetype n)
{
    Q_ASSERT(i >= 0 && i <= n);
#ifdef __SSE2__
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(d + i));
        __m128i hit = _mm_setzero_si128();
        ((hit = _mm_or_si128(hit, _mm_cmpeq_epi16(v, _mm_set1_epi16(short(Cs))))), ...);
        const int mask = _mm_movemask_epi8(hit);
        if (mask != 0)
            return i + qCountTrailingZeroBits(quint32(mask)) / 2;
    }
#endif
    for (; i < n; ++i) {
        const char16_t c = d[i];
        if (((c == Cs) || ...))
            return i;
    }
    return n;
}

} // namespace qm::core
