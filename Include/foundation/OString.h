// The engine string: names, paths and keys. It either refers to a string literal
// without copying it or owns an exactly sized buffer from the memory pool, copying the
// literal only when the text is changed; it caches its StringHasher value, so
// equality and hashed lookups cost one 64-bit comparison. The owner of an OString
// owns its buffer; literals are never freed.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

#include "foundation/DefaultAllocator.h"
#include "foundation/StringHasher.h"

class OString {
public:
    // Every field is either plain data or a pointer owned by this object alone.
    using BitwiseRelocatable = OString;

    // Result of every search that finds nothing; as a backward start it means "from the
    // end", as a substr length "the rest".
    static constexpr uint64_t nPos = ~uint64_t{0};

    constexpr OString() noexcept = default;
    constexpr OString(std::nullptr_t) noexcept {}

    // From a constant character array: the text is referenced, not copied, until the
    // first change. Pass only string literals or arrays with static storage; a string
    // built from a temporary array would dangle.
    template <size_t N>
    constexpr OString(const char (&s)[N]) noexcept
        : mnLength(LiteralLength(s)), mnHash(StringHasher(s)), mpLiteral(s) {}

    // A writable array is a buffer that may change under us: copy it.
    template <size_t N>
    OString(char (&s)[N]) : OString(static_cast<const char*>(s)) {}

    // From a character pointer: an owning copy (empty, without a buffer, for null or "").
    // A template only so that string literals prefer the referencing constructor above.
    template <typename P>
        requires(std::is_same_v<P, const char*> || std::is_same_v<P, char*>)
    OString(P s) {
        CopyFromPointer(s);
    }

    // Owning copy of [first, last); always gets a buffer of length + 1.
    OString(const char* first, const char* last);

    OString(const OString& other);
    OString(OString&& other) noexcept;
    ~OString() { Quorvane::DefaultAllocator<void>::Free(mpBuffer); }

    OString& operator=(const OString& other);
    OString& operator=(OString&& other) noexcept;
    // Copies the text (null: no change). s may point into this string's own text.
    OString& operator=(const char* s);

    // Access. None of these checks an index.
    const char* c_str() const { return mpLiteral ? mpLiteral : mpBuffer; }
    uint64_t length() const { return mnLength; }
    uint64_t size() const { return mnLength; }
    // Bytes of the owned buffer, NUL included; 0 when there is none.
    uint64_t bufferSize() const { return mnCapacity; }

    // Null when the text is empty.
    const char* begin() const { return mnLength ? c_str() : nullptr; }
    const char* cbegin() const { return begin(); }
    const char* end() const { return mnLength ? c_str() + mnLength : nullptr; }
    const char* cend() const { return end(); }
    const char* last() const { return mnLength ? c_str() + mnLength - 1 : nullptr; }
    const char* clast() const { return last(); }

    // Reading may reach the terminating NUL; debug builds check the position.
    char operator[](uint64_t i) const {
        assert(i <= mnLength && c_str() && "OString index out of range");
        return c_str()[i];
    }
    char front() const {
        assert(mnLength > 0 && "front() of an empty OString");
        return c_str()[0];
    }
    char back() const {
        assert(mnLength > 0 && "back() of an empty OString");
        return c_str()[mnLength - 1];
    }

    // Writable access copies a literal into the buffer first. Writing through these does
    // not mark the hash stale: call Rehash after such a change.
    char& operator[](uint64_t i) {
        assert(i < mnLength && "OString index out of range");
        MakeWritable();
        return mpBuffer[i];
    }
    char& front() {
        assert(mnLength > 0 && "front() of an empty OString");
        MakeWritable();
        return mpBuffer[0];
    }
    char& back() {
        assert(mnLength > 0 && "back() of an empty OString");
        MakeWritable();
        return mpBuffer[mnLength - 1];
    }
    char* access_c() {
        MakeWritable();
        return mpBuffer;
    }

    // The cached hash, recomputed first when stale; 0 for a string without text.
    uint64_t id() const {
        if (mbDirty) Rehash();
        return mnHash;
    }
    void Rehash() const;

    // Modification. Appends reallocate to the exact new size whenever the text outgrows
    // the buffer; a null s appends nothing.
    OString& operator+=(const OString& other);
    OString& operator+=(const char* s);
    OString& operator+=(char c);
    // Removes up to count characters from index; an index at or past the end erases nothing.
    OString& erase(uint64_t index, uint64_t count);
    // Length 0 and no literal; a buffer, if any, is kept (zeroed).
    void clear();

    // Searches. Positions are character indices; nPos when nothing is found.
    // find: a start at or past the end restarts at the beginning.
    uint64_t find(const char* s, uint64_t pos = 0) const;
    uint64_t find(char c, uint64_t pos = 0) const;
    uint64_t find(const OString& s, uint64_t pos = 0) const;
    // rfind: the last match whose last character lies at or before pos (nPos: the end).
    uint64_t rfind(const char* s, uint64_t pos = nPos) const;
    uint64_t rfind(char c, uint64_t pos = nPos) const;
    uint64_t rfind(const OString& s, uint64_t pos = nPos) const;
    // find_first_of: the first occurrence of the whole of s at or after pos (a substring
    // search, not a search for any one character of s); no restart at the end.
    uint64_t find_first_of(const char* s, uint64_t pos = 0) const;
    uint64_t find_first_of(const OString& s, uint64_t pos = 0) const;
    // find_last_of: the last position at or before pos whose character is in set.
    uint64_t find_last_of(const char* set, uint64_t pos = nPos) const;
    uint64_t find_last_of(const OString& set, uint64_t pos = nPos) const;

    // Characters [pos, pos + len), cut at the end of the text; always buffer-backed.
    OString substr(uint64_t pos = 0, uint64_t len = nPos) const;

    // True when the hashes are equal (not an ordering).
    bool compare(const OString& other) const { return id() == other.id(); }
    bool compare(const char* s) const { return id() == StringHasher(s); }

private:
    static constexpr uint64_t LiteralLength(const char* s) {
        uint64_t n = 0;
        while (s[n] != '\0') ++n;
        return n;
    }

    void MakeWritable() {
        if (mpLiteral) CopyFromLiteral();
    }
    void CopyFromPointer(const char* s);
    // Ensures room for n characters and a NUL; the contents are lost on reallocation.
    void Alloc(uint64_t n);
    // Replaces the buffer with one of exactly n bytes (none for 0).
    void Realloc(uint64_t n);
    void CopyFromLiteral();
    void Append(const char* s, uint64_t count);
    bool InBuffer(const char* p) const;
    uint64_t Find(const char* s, uint64_t count, uint64_t pos, bool bRestart) const;
    uint64_t RFind(const char* s, uint64_t count, uint64_t pos) const;
    uint64_t FindLastOf(const char* set, uint64_t count, uint64_t pos) const;

    uint64_t mnLength = 0;
    uint64_t mnCapacity = 0;
    mutable uint64_t mnHash = 0;
    const char* mpLiteral = nullptr;
    char* mpBuffer = nullptr;
    mutable bool mbDirty = false;
};

// Equality compares hashes only (each side rehashed first when stale): two different
// texts with the same hash compare equal, which the engine accepts.
inline bool operator==(const OString& a, const OString& b) { return a.id() == b.id(); }
inline bool operator!=(const OString& a, const OString& b) { return a.id() != b.id(); }
inline bool operator==(const OString& a, const char* b) { return a.id() == StringHasher(b); }
inline bool operator==(const char* a, const OString& b) { return StringHasher(a) == b.id(); }
inline bool operator!=(const OString& a, const char* b) { return !(a == b); }
inline bool operator!=(const char* a, const OString& b) { return !(a == b); }
// Against a precomputed StringHasher value.
inline bool operator==(uint64_t nHash, const OString& s) { return nHash == s.id(); }
inline bool operator==(const OString& s, uint64_t nHash) { return s.id() == nHash; }
inline bool operator!=(uint64_t nHash, const OString& s) { return nHash != s.id(); }
inline bool operator!=(const OString& s, uint64_t nHash) { return s.id() != nHash; }

// Plain byte-string order of the texts, bytes taken as unsigned.
bool operator<(const OString& a, const OString& b);
bool operator>(const OString& a, const OString& b);

OString operator+(const OString& a, const OString& b);
OString operator+(const OString& a, const char* b);
OString operator+(const char* a, const OString& b);

// Hashed containers keyed by OString match keys by hash alone.
template <>
struct std::hash<OString> {
    size_t operator()(const OString& s) const { return s.id(); }
};
