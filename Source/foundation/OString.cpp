#include "foundation/OString.h"

#include <algorithm>
#include <cstring>

namespace {

using Pool = Quorvane::DefaultAllocator<void>;

char* NewBuffer(uint64_t nBytes) { return static_cast<char*>(Pool::Alloc(nBytes, 16)); }

uint64_t SafeLength(const char* s) { return s ? std::strlen(s) : 0; }

} // namespace

// ---------------------------------------------------------------- construction

void OString::CopyFromPointer(const char* s) {
    mnLength = SafeLength(s);
    if (mnLength != 0) {
        mpBuffer = NewBuffer(mnLength + 1);
        mnCapacity = mnLength + 1;
        std::memcpy(mpBuffer, s, mnLength);
        mpBuffer[mnLength] = '\0';
    }
    mbDirty = true;
}

OString::OString(const char* first, const char* last) {
    mnLength = static_cast<uint64_t>(last - first);
    mnCapacity = mnLength + 1;
    mpBuffer = NewBuffer(mnCapacity);
    if (mnLength != 0) std::memcpy(mpBuffer, first, mnLength);
    mpBuffer[mnLength] = '\0';
    mbDirty = true;
}

OString::OString(const OString& other)
    : mnLength(other.mnLength), mnHash(other.mnHash), mpLiteral(other.mpLiteral), mbDirty(other.mbDirty) {
    // A literal is shared. Any buffer-backed source, even one with an empty text, gets a
    // buffer of its own, so that the copy always has the source's hash.
    if (mpLiteral == nullptr && other.mpBuffer != nullptr) {
        mnCapacity = mnLength + 1;
        mpBuffer = NewBuffer(mnCapacity);
        std::memcpy(mpBuffer, other.mpBuffer, mnLength);
        mpBuffer[mnLength] = '\0';
        mbDirty = true;
    }
}

OString::OString(OString&& other) noexcept
    : mnLength(other.mnLength),
      mnCapacity(other.mnCapacity),
      mnHash(other.mnHash),
      mpLiteral(other.mpLiteral),
      mpBuffer(other.mpBuffer),
      mbDirty(other.mbDirty) {
    other.mnLength = 0;
    other.mnCapacity = 0;
    other.mnHash = 0;
    other.mpLiteral = nullptr;
    other.mpBuffer = nullptr;
    other.mbDirty = true;
}

OString& OString::operator=(const OString& other) {
    if (this == &other) return *this;
    if (other.mpLiteral != nullptr) {
        // Our own buffer stays as a spare for the next copy on write.
        mpLiteral = other.mpLiteral;
        mnLength = other.mnLength;
        mbDirty = true;
        return *this;
    }
    if (other.mpBuffer == nullptr) {
        // An empty source leaves us empty too (no text, hash 0), not holding an empty
        // buffer whose hash would differ from the source's.
        Pool::Free(mpBuffer);
        mpBuffer = nullptr;
        mnCapacity = 0;
        mpLiteral = nullptr;
        mnLength = 0;
        mbDirty = true;
        return *this;
    }
    Alloc(other.mnLength);
    mpLiteral = nullptr;
    std::memcpy(mpBuffer, other.mpBuffer, other.mnLength);
    std::memset(mpBuffer + other.mnLength, 0, mnCapacity - other.mnLength);
    mnLength = other.mnLength;
    mbDirty = true;
    return *this;
}

OString& OString::operator=(OString&& other) noexcept {
    std::swap(mnLength, other.mnLength);
    std::swap(mnCapacity, other.mnCapacity);
    std::swap(mnHash, other.mnHash);
    std::swap(mpLiteral, other.mpLiteral);
    std::swap(mpBuffer, other.mpBuffer);
    std::swap(mbDirty, other.mbDirty);
    return *this;
}

OString& OString::operator=(const char* s) {
    if (s == nullptr) return *this;
    const uint64_t n = std::strlen(s);
    if (mpBuffer != nullptr && mnCapacity > n) {
        // memmove: s may lie inside this very buffer.
        std::memmove(mpBuffer, s, n);
        std::memset(mpBuffer + n, 0, mnCapacity - n);
    } else {
        char* pNew = NewBuffer(n + 1);
        std::memcpy(pNew, s, n);
        pNew[n] = '\0';
        // Released only after the copy, since s may point into the old buffer.
        Pool::Free(mpBuffer);
        mpBuffer = pNew;
        mnCapacity = n + 1;
    }
    mpLiteral = nullptr;
    mnLength = n;
    mbDirty = true;
    return *this;
}

// ---------------------------------------------------------------- buffer management

void OString::Alloc(uint64_t n) {
    if (mpBuffer == nullptr) {
        mpBuffer = NewBuffer(n + 1);
        mnCapacity = n + 1;
    } else if (mnCapacity <= n) {
        Realloc(n + 1);
    }
}

void OString::Realloc(uint64_t n) {
    // The new block is taken before the old one goes, so a failed allocation leaves
    // the string as it was.
    char* pNew = n ? NewBuffer(n) : nullptr;
    Pool::Free(mpBuffer);
    mpBuffer = pNew;
    mnCapacity = n;
}

void OString::CopyFromLiteral() {
    if (mpBuffer == nullptr || mnCapacity <= mnLength) Realloc(mnLength + 1);
    std::memcpy(mpBuffer, mpLiteral, mnLength);
    std::memset(mpBuffer + mnLength, 0, mnCapacity - mnLength);
    mpLiteral = nullptr;
    mbDirty = true;
}

bool OString::InBuffer(const char* p) const {
    const auto nAddr = reinterpret_cast<uintptr_t>(p);
    const auto nBase = reinterpret_cast<uintptr_t>(mpBuffer);
    return mpBuffer != nullptr && nAddr >= nBase && nAddr < nBase + mnCapacity;
}

void OString::Rehash() const {
    mnHash = StringHasher(c_str());
    mbDirty = false;
}

// ---------------------------------------------------------------- modification

void OString::Append(const char* s, uint64_t count) {
    if (InBuffer(s)) {
        // Appending (part of) our own buffer: the steps below may overwrite or release it.
        const OString copy(s, s + count);
        Append(copy.mpBuffer, count);
        return;
    }
    const uint64_t nOld = mnLength;
    const uint64_t nNew = nOld + count;
    if (mpLiteral != nullptr) {
        // A spare buffer with room is reused; otherwise one of exactly nNew + 1 bytes.
        if (mpBuffer == nullptr || mnCapacity <= nNew) Alloc(nNew);
        CopyFromLiteral(); // zero-fills to the capacity, so the NUL at nNew is in place
        if (count) std::memcpy(mpBuffer + nOld, s, count);
    } else if (mpBuffer == nullptr) {
        Alloc(nNew);
        if (count) std::memcpy(mpBuffer, s, count);
        mpBuffer[nNew] = '\0';
    } else if (mnCapacity > nNew) {
        if (count) std::memcpy(mpBuffer + nOld, s, count);
        mpBuffer[nNew] = '\0';
    } else {
        char* pNew = NewBuffer(nNew + 1);
        std::memcpy(pNew, mpBuffer, nOld);
        if (count) std::memcpy(pNew + nOld, s, count);
        pNew[nNew] = '\0';
        Pool::Free(mpBuffer);
        mpBuffer = pNew;
        mnCapacity = nNew + 1;
    }
    mnLength = nNew;
    mbDirty = true;
}

OString& OString::operator+=(const OString& other) {
    if (const char* s = other.c_str()) Append(s, other.mnLength);
    return *this;
}

OString& OString::operator+=(const char* s) {
    if (s != nullptr) Append(s, std::strlen(s));
    return *this;
}

OString& OString::operator+=(char c) {
    Append(&c, 1);
    return *this;
}

OString& OString::erase(uint64_t index, uint64_t count) {
    MakeWritable();
    if (index < mnLength) {
        const uint64_t nErased = std::min(count, mnLength - index);
        const uint64_t nTail = mnLength - index - nErased;
        char* pGap = mpBuffer + index;
        std::memmove(pGap, pGap + nErased, nTail);
        std::memset(pGap + nTail, 0, nErased);
        mnLength -= nErased;
    }
    mbDirty = true;
    return *this;
}

void OString::clear() {
    if (mpBuffer != nullptr) std::memset(mpBuffer, 0, mpLiteral ? mnCapacity : mnLength);
    mpLiteral = nullptr;
    mnLength = 0;
    mbDirty = true;
}

// ---------------------------------------------------------------- searches

uint64_t OString::Find(const char* s, uint64_t count, uint64_t pos, bool bRestart) const {
    if (mnLength == 0) return nPos;
    if (pos >= mnLength) {
        if (!bRestart) return nPos;
        pos = 0;
    }
    if (count == 0) return pos;
    if (count > mnLength) return nPos;
    const char* pText = c_str();
    // A match never runs past the end of the text.
    for (uint64_t p = pos; p + count <= mnLength; ++p) {
        if (std::memcmp(pText + p, s, count) == 0) return p;
    }
    return nPos;
}

uint64_t OString::RFind(const char* s, uint64_t count, uint64_t pos) const {
    if (mnLength == 0) return nPos;
    // An empty pattern is never passed by the engine; answer like the standard string.
    if (count == 0) return std::min(pos, mnLength);
    const uint64_t nStart = pos >= mnLength ? mnLength - 1 : pos;
    const char* pText = c_str();
    // nEnd is one past the candidate's last character; candidates that would begin
    // before index 0 cannot match.
    for (uint64_t nEnd = nStart + 1; nEnd >= count; --nEnd) {
        if (std::memcmp(pText + nEnd - count, s, count) == 0) return nEnd - count;
    }
    return nPos;
}

uint64_t OString::FindLastOf(const char* set, uint64_t count, uint64_t pos) const {
    if (mnLength == 0 || count == 0) return nPos;
    const char* pText = c_str();
    for (uint64_t p = (pos >= mnLength ? mnLength - 1 : pos) + 1; p-- > 0;) {
        if (std::memchr(set, pText[p], count) != nullptr) return p;
    }
    return nPos;
}

uint64_t OString::find(const char* s, uint64_t pos) const { return Find(s, SafeLength(s), pos, true); }

uint64_t OString::find(char c, uint64_t pos) const {
    if (mnLength == 0) return nPos;
    if (pos >= mnLength) pos = 0;
    const char* pText = c_str();
    const void* pHit = std::memchr(pText + pos, c, mnLength - pos);
    return pHit ? static_cast<uint64_t>(static_cast<const char*>(pHit) - pText) : nPos;
}

uint64_t OString::find(const OString& s, uint64_t pos) const { return Find(s.c_str(), s.mnLength, pos, true); }

uint64_t OString::rfind(const char* s, uint64_t pos) const { return RFind(s, SafeLength(s), pos); }

uint64_t OString::rfind(char c, uint64_t pos) const {
    if (mnLength == 0) return nPos;
    const char* pText = c_str();
    for (uint64_t p = (pos >= mnLength ? mnLength - 1 : pos) + 1; p-- > 0;) {
        if (pText[p] == c) return p;
    }
    return nPos;
}

uint64_t OString::rfind(const OString& s, uint64_t pos) const { return RFind(s.c_str(), s.mnLength, pos); }

uint64_t OString::find_first_of(const char* s, uint64_t pos) const { return Find(s, SafeLength(s), pos, false); }

uint64_t OString::find_first_of(const OString& s, uint64_t pos) const {
    return Find(s.c_str(), s.mnLength, pos, false);
}

uint64_t OString::find_last_of(const char* set, uint64_t pos) const {
    return FindLastOf(set, SafeLength(set), pos);
}

uint64_t OString::find_last_of(const OString& set, uint64_t pos) const {
    return FindLastOf(set.c_str(), set.mnLength, pos);
}

OString OString::substr(uint64_t pos, uint64_t len) const {
    const char* pText = mnLength ? c_str() : "";
    // A start past the end is a caller's mistake; give an empty text rather than read
    // outside the string.
    pos = std::min(pos, mnLength);
    const uint64_t nEnd = len > mnLength - pos ? mnLength : pos + len;
    return OString(pText + pos, pText + nEnd);
}

// ---------------------------------------------------------------- free operators

namespace {

int CompareTexts(const OString& a, const OString& b) {
    const uint64_t n = std::min(a.length(), b.length());
    if (n != 0) {
        // memcmp compares as unsigned char, the order the engine uses.
        if (const int c = std::memcmp(a.c_str(), b.c_str(), n); c != 0) return c;
    }
    return a.length() < b.length() ? -1 : (a.length() > b.length() ? 1 : 0);
}

} // namespace

bool operator<(const OString& a, const OString& b) { return CompareTexts(a, b) < 0; }
bool operator>(const OString& a, const OString& b) { return CompareTexts(a, b) > 0; }

OString operator+(const OString& a, const OString& b) {
    OString result(a);
    result += b;
    return result;
}

OString operator+(const OString& a, const char* b) {
    OString result(a);
    result += b;
    return result;
}

OString operator+(const char* a, const OString& b) {
    OString result(a);
    result += b;
    return result;
}
