/*
 * Stores values as comma-ended text inside START and END blocks, and reads them back in the same
 * order. A writer gathers text in mOut, spills it into a temporary file beside the target, and
 * Close renames that file over the target once all of it is written. A reader loads the whole file
 * into mData when constructed and then moves mnPos through it. Each read takes one value and then
 * calls Validate, whose answer is kept in mbEndOfValues and tells the next read whether to look at
 * the text at all. ConsumeStartBlock must come before the reads of a block, since it places mnPos
 * on the first value.
 */
#include "runtime/TextSerialiser.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

#include "foundation/OString.h"
#include "runtime/LoggerSystem.h"

namespace Quorvane {

namespace {

// Writes go to the temporary file in chunks of about this size.
constexpr size_t kWriteChunk = 1 << 20;

// The newline is not a blank here. It ends a value line, and SkipBlanks must stop at it so that a
// read cannot slip into the next block.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Reads the whole file; CR LF pairs become LF so that files saved on either
// platform parse the same, and a leading UTF-8 byte-order mark is dropped.
bool ReadWholeFile(std::FILE* file, std::string& out) {
    out.clear();
    char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
        out.append(chunk, got);
    // fread gives 0 both at the end of the file and after an error, so only ferror shows that the
    // text is cut short.
    if (std::ferror(file))
        return false;
    // A byte-order mark left by an editor would hide the first value.
    const size_t start = out.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    // The text is compacted in place, as write never gets ahead of read. Just the CR directly
    // before an LF goes: CR CR LF becomes CR LF, and a lone CR stays. WriteString relies on this.
    size_t write = 0;
    const size_t size = out.size();
    for (size_t read = start; read < size; ++read) {
        if (out[read] == '\r' && read + 1 < size && out[read + 1] == '\n')
            continue;
        out[write++] = out[read];
    }
    out.resize(write);
    return true;
}

// The rename is an entry of the folder: flushed too, so that it outlasts a power
// cut. The file is already whole under its new name; a folder that cannot be
// flushed (some file systems refuse) changes nothing else.
void SyncFolderOf(const std::string& path) {
    const size_t cut = path.find_last_of('/');
    // "a.txt" gives ".", "/a.txt" gives "/" and "save/a.txt" gives "save".
    const std::string folder = cut == std::string::npos ? std::string(".") : cut == 0 ? std::string("/")
                                                                                        : path.substr(0, cut);
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

} // namespace

// A reader closes its file before the constructor returns, so afterwards mpFile is set only for a
// writer that could open its file. The write methods test just that pointer and do nothing in
// every other case.
TextSerialiser::TextSerialiser(const char* path, int mode) : mPath(path ? path : ""), mnMode(mode) {
    if (mode == eMode_Read) {
        mpFile = std::fopen(mPath.c_str(), "rb");
        if (!mpFile) {
            LoggerSystem::Log(eLogKind_Error, "TextSerialiser: cannot open \"%s\" for reading: %s\n",
                              mPath.c_str(), std::strerror(errno));
            return;
        }
        const bool ok = ReadWholeFile(mpFile, mData);
        std::fclose(mpFile);
        mpFile = nullptr;
        if (!ok) {
            LoggerSystem::Log(eLogKind_Error, "TextSerialiser: error while reading \"%s\"\n", mPath.c_str());
            // The part that was read is dropped, so a damaged file is not taken for a short one.
            mData.clear();
            return;
        }
        mbOpen = true;
    } else if (mode == eMode_Write) {
        // The temporary file sits in the target's own folder because rename cannot move a file to
        // another file system.
        mTempPath = mPath + ".tmp";
        mpFile = std::fopen(mTempPath.c_str(), "wb");
        if (!mpFile) {
            LoggerSystem::Log(eLogKind_Error, "TextSerialiser: cannot open \"%s\" for writing: %s\n",
                              mTempPath.c_str(), std::strerror(errno));
            // Close has no file to look at in this case and can report the failure only from this
            // flag.
            mbWriteFailed = true;
            return;
        }
        mbOpen = true;
    } else {
        LoggerSystem::Log(eLogKind_Error, "TextSerialiser: unknown mode %d for \"%s\"\n", mode, mPath.c_str());
    }
}

TextSerialiser::~TextSerialiser() {
    // The result is lost here. A caller that must know whether the file was replaced calls Close
    // itself; this second call then finds mpFile null and does nothing more.
    Close();
}

// For a writer, true means the target now holds the new text. Calling again repeats the first
// outcome, since mpFile is null by then and mbWriteFailed remembers a failure.
bool TextSerialiser::Close() {
    if (mnMode != eMode_Write)
        return mbOpen; // a reader has nothing to finish
    if (!mpFile)
        return !mbWriteFailed;
    // A chunk that failed much earlier is noticed here too, because FlushWrites returns the
    // lasting flag even when mOut is empty.
    bool ok = FlushWrites();
    // The bytes reach the disk before the rename makes them the file: after a power
    // cut the name holds the old file or the whole new one, never a short one.
    if (ok && (std::fflush(mpFile) != 0 || ::fsync(::fileno(mpFile)) != 0))
        ok = false;
    // The stream is closed even after a failure so that it is not leaked, and an error from fclose
    // itself also prevents the rename.
    if (std::fclose(mpFile) != 0)
        ok = false;
    mpFile = nullptr;
    mbOpen = false;
    if (!ok) {
        LoggerSystem::Log(eLogKind_Error, "TextSerialiser: writing \"%s\" failed; the old file is kept\n",
                          mPath.c_str());
    } else if (std::rename(mTempPath.c_str(), mPath.c_str()) != 0) {
        LoggerSystem::Log(eLogKind_Error, "TextSerialiser: cannot replace \"%s\": %s\n", mPath.c_str(),
                          std::strerror(errno));
        ok = false;
    } else {
        SyncFolderOf(mPath);
    }
    if (!ok) {
        std::remove(mTempPath.c_str());
        mbWriteFailed = true;
    }
    return ok;
}

// A failure is never cleared again. The buffer is emptied even then, so mOut does not keep growing
// while the caller goes on writing a file that Close will discard.
bool TextSerialiser::FlushWrites() {
    if (!mpFile || mOut.empty())
        return !mbWriteFailed;
    if (std::fwrite(mOut.data(), 1, mOut.size(), mpFile) != mOut.size())
        mbWriteFailed = true;
    mOut.clear();
    return !mbWriteFailed;
}

// ---- writing --------------------------------------------------------------

void TextSerialiser::WriteRaw(const char* text, size_t length) {
    if (!mpFile)
        return;
    mOut.append(text, length);
    if (mOut.size() >= kWriteChunk)
        FlushWrites();
}

// The name Pos gives the line [START_Pos], and the values go on the line below it. The size of
// mOut is not checked here; the next value or end block does that.
void TextSerialiser::InsertStartBlock(const char* name) {
    if (!mpFile)
        return;
    mOut += "[START_";
    if (name)
        mOut += name;
    mOut += "]\n";
}

void TextSerialiser::InsertStartBlock(const std::string& name) {
    InsertStartBlock(name.c_str());
}

void TextSerialiser::InsertEndBlock(const char* name) {
    if (!mpFile)
        return;
    // The leading newline ends the value line. A reader that asks for more values than were
    // written meets it and gets zeros instead of reading the tag.
    mOut += "\n[END_";
    if (name)
        mOut += name;
    mOut += "]\n";
    if (mOut.size() >= kWriteChunk)
        FlushWrites();
}

void TextSerialiser::InsertEndBlock(const std::string& name) {
    InsertEndBlock(name.c_str());
}

template <typename V>
void TextSerialiser::WriteInteger(V value) {
    // The longest 64-bit number takes 20 characters, sign included, so to_chars always has room.
    // The one byte held back from it is for the comma.
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer) - 1, value);
    *end++ = ',';
    WriteRaw(buffer, static_cast<size_t>(end - buffer));
}

// Six significant digits are kept, for a double as well: 1234567 is written as 1.23457e+06 and
// reads back as 1234570. NaN becomes 1 and an infinity the largest finite value of its type. Both
// maxima round down at six digits, so their text is still in range when read.
void TextSerialiser::WriteFloating(double value, bool isFloat) {
    // A non-finite text would fail every reader of the file from this value on.
    if (std::isnan(value))
        value = 1.0;
    else if (std::isinf(value))
        value = std::copysign(isFloat ? static_cast<double>(std::numeric_limits<float>::max())
                                      : std::numeric_limits<double>::max(),
                              value);
    char buffer[40];
    std::to_chars_result result;
    if (isFloat)
        result = std::to_chars(buffer, buffer + sizeof(buffer) - 1, static_cast<float>(value),
                               std::chars_format::general, 6);
    else
        result = std::to_chars(buffer, buffer + sizeof(buffer) - 1, value, std::chars_format::general, 6);
    char* end = result.ptr;
    *end++ = ',';
    WriteRaw(buffer, static_cast<size_t>(end - buffer));
}

// Nothing is escaped: commas and newlines go in as they are, because ReadString takes everything
// up to the next double quote. A double quote inside the text would end it early, so it is
// replaced.
void TextSerialiser::WriteString(const char* text, size_t length) {
    if (!mpFile)
        return;
    mOut += '"';
    const size_t start = mOut.size();
    bool replaced = false;
    for (size_t i = 0; i < length; ++i) {
        char c = text[i];
        if (c == '"') {
            c = '\'';
            replaced = true;
        }
        // The reader turns every CR LF of the file into LF; a CR LF inside the
        // text is stored as CR CR LF so that it reads back as itself.
        if (c == '\r' && i + 1 < length && text[i + 1] == '\n')
            mOut += '\r';
        mOut += c;
    }
    // The message prints straight from mOut, so it has to come before the flush below, which
    // empties the buffer.
    if (replaced)
        LoggerSystem::Log(eLogKind_Warning,
                          "TextSerialiser: a double quote cannot be stored in \"%s\"; written as ' in %.*s\n",
                          mPath.c_str(), static_cast<int>(mOut.size() - start), mOut.data() + start);
    mOut += "\",";
    if (mOut.size() >= kWriteChunk)
        FlushWrites();
}

TextSerialiser& TextSerialiser::operator<<(bool value) {
    WriteRaw(value ? "1," : "0,", 2);
    return *this;
}

// A plain char is stored as the character itself, so 'A' gives "A,". The signed and unsigned char
// forms store the number, "65,". Extract makes the same distinction, so a value must be read back
// with the type it was written with.
TextSerialiser& TextSerialiser::operator<<(char value) {
    const char text[2] = {value, ','};
    WriteRaw(text, 2);
    return *this;
}

TextSerialiser& TextSerialiser::operator<<(signed char value) {
    WriteInteger(static_cast<int>(value));
    return *this;
}
TextSerialiser& TextSerialiser::operator<<(unsigned char value) {
    WriteInteger(static_cast<unsigned>(value));
    return *this;
}
TextSerialiser& TextSerialiser::operator<<(short value) {
    WriteInteger(static_cast<int>(value));
    return *this;
}
TextSerialiser& TextSerialiser::operator<<(unsigned short value) {
    WriteInteger(static_cast<unsigned>(value));
    return *this;
}
TextSerialiser& TextSerialiser::operator<<(int value) {
    WriteInteger(value);
    return *this;
}
TextSerialiser& TextSerialiser::operator<<(unsigned int value) {
    WriteInteger(value);
    return *this;
}
TextSerialiser& TextSerialiser::operator<<(long value) {
    WriteInteger(value);
    return *this;
}
TextSerialiser& TextSerialiser::operator<<(unsigned long value) {
    WriteInteger(value);
    return *this;
}
TextSerialiser& TextSerialiser::operator<<(long long value) {
    WriteInteger(value);
    return *this;
}
TextSerialiser& TextSerialiser::operator<<(unsigned long long value) {
    WriteInteger(value);
    return *this;
}
TextSerialiser& TextSerialiser::operator<<(float value) {
    WriteFloating(value, true);
    return *this;
}
TextSerialiser& TextSerialiser::operator<<(double value) {
    WriteFloating(value, false);
    return *this;
}
// A null text is stored as an empty one, so the values after it keep their places.
TextSerialiser& TextSerialiser::operator<<(const char* text) {
    WriteString(text ? text : "", text ? std::strlen(text) : 0);
    return *this;
}
TextSerialiser& TextSerialiser::operator<<(const std::string& text) {
    WriteString(text.data(), text.size());
    return *this;
}

// ---- reading --------------------------------------------------------------

void TextSerialiser::SkipThrough(char c) {
    const void* found = mnPos < mData.size() ? std::memchr(mData.data() + mnPos, c, mData.size() - mnPos) : nullptr;
    mnPos = found ? static_cast<size_t>(static_cast<const char*>(found) - mData.data()) + 1 : mData.size();
}

void TextSerialiser::SkipBlanks() {
    const size_t size = mData.size();
    while (mnPos < size && IsBlank(mData[mnPos]))
        ++mnPos;
}

// Looks for the next "[" followed by S and passes over other tags. The name is not compared, so
// blocks have to be read in the order they were written. If no block is left, the next read gives
// zero or an empty text.
void TextSerialiser::ConsumeStartBlock() {
    for (;;) {
        SkipThrough('[');
        if (Peek() == 'S') {
            SkipThrough('\n');
            mbEndOfValues = false;
            return;
        }
        if (!IsGood()) {
            mbEndOfValues = true;
            return;
        }
    }
}

// Values that were not read are skipped on the way to the end tag, so a reader may take fewer
// values than the block holds.
void TextSerialiser::ConsumeEndBlock() {
    for (;;) {
        SkipThrough('[');
        if (Peek() == 'E') {
            SkipThrough('\n');
            break;
        }
        if (!IsGood())
            break;
    }
    mbEndOfValues = true;
}

// Steps over one comma and tells whether another value follows. With "5,7," and a newline, the
// call after 5 stops at 7 and gives true; the call after 7 stops at the newline and gives false,
// so the last comma does not announce a further value.
bool TextSerialiser::Validate() {
    if (Peek() == ',')
        ++mnPos;
    return Peek() != '\n' && IsGood();
}

// Makes "12abc" a bad value instead of 12. The end of the data is tested first because there is no
// character to look at there.
bool TextSerialiser::EndsNumber(const char* at) const {
    return at == mData.data() + mData.size() || *at == ',' || *at == '\n' || IsBlank(*at);
}

size_t TextSerialiser::LineOf(size_t pos) {
    // Reads only move forward, so the count goes on from where it last stopped.
    if (pos < mnLinePos) {
        mnLinePos = 0;
        mnLineNumber = 1;
    }
    // mnLineNumber is the line that holds mnLinePos, counted from 1. Keeping the pair between
    // calls means a file with many bad values is not recounted from the top for each one.
    for (; mnLinePos < pos && mnLinePos < mData.size(); ++mnLinePos)
        mnLineNumber += mData[mnLinePos] == '\n';
    return mnLineNumber;
}

void TextSerialiser::SkipBadValue(size_t start) {
    // The value runs to the next "," or the end of its line; the next value starts there.
    size_t end = start;
    while (end < mData.size() && mData[end] != ',' && mData[end] != '\n')
        ++end;
    // A missing comma can make the bad text very long, so the log shows its first 64 characters
    // and then "...".
    constexpr size_t kShownLength = 64;
    const size_t shown = end - start < kShownLength ? end - start : kShownLength;
    LoggerSystem::Log(eLogKind_Warning, "%s:%zu: \"%.*s%s\" is not a number; %s\n", mPath.c_str(), LineOf(start),
                      static_cast<int>(shown), mData.data() + start, shown < end - start ? "..." : "",
                      mbKeepOnBadValue ? "the value keeps its default" : "it reads as 0");
    ++mnBadValues;
    // mnPos stays on the comma, which Validate then steps over. In "1,abc,3" the second read fails
    // and the third still gives 3.
    mnPos = end;
}

template <typename V>
bool TextSerialiser::Extract(V& value) {
    // Read only when it is to be kept: otherwise the destination may be unset.
    const V kept = mbKeepOnBadValue ? value : V{};
    value = V{};
    SkipBlanks();
    if (!IsGood())
        return false;
    const char* first = mData.data() + mnPos;
    const char* last = mData.data() + mData.size();
    // A line end where a value belongs: the value line has ended early. The value
    // is 0 and the next Validate reports the end; later blocks stay readable.
    if (*first == '\n')
        return false;

    if constexpr (std::is_same_v<V, char>) {
        value = *first;
        ++mnPos;
        return true;
    } else if constexpr (std::is_same_v<V, bool>) {
        // Any number but 0 reads as true. Starting from the kept value lets the inner call
        // preserve it when the text is bad.
        long long number = kept ? 1 : 0;
        const bool ok = Extract(number);
        value = number != 0;
        return ok;
    } else if constexpr (std::is_floating_point_v<V>) {
        const char* start = first;
        // from_chars does not accept a leading plus, so it is stepped over here. In "+-5" it is
        // left in place, which makes the parse fail instead of giving -5.
        if (*start == '+' && start + 1 < last && start[1] != '-' && start[1] != '+')
            ++start;
        auto [end, ec] = std::from_chars(start, last, value, std::chars_format::general);
        if (ec == std::errc::result_out_of_range) {
            // Keep the magnitude's direction: too large clamps to the largest finite
            // value, too small to 0.
            const std::string token(start, end);
            // from_chars stores nothing when the number is out of range, so strtod tells which
            // side it fell on. For a float, 1e50 gives the largest finite value, -1e50 its
            // negative and 1e-60 gives 0.
            const double wide = std::strtod(token.c_str(), nullptr);
            if (std::fabs(wide) >= 1.0)
                value = std::copysign(std::numeric_limits<V>::max(), static_cast<V>(wide));
            else
                value = static_cast<V>(0);
        }
        // For "1.5x" the 1.5 is already stored at this point, so the value is put back before the
        // text is skipped. A clamped number with something stuck to it is refused here as well.
        if (ec == std::errc::invalid_argument || !EndsNumber(end)) {
            value = mbKeepOnBadValue ? kept : V{};
            SkipBadValue(mnPos);
            return false;
        }
        mnPos = static_cast<size_t>(end - mData.data());
        return true;
    } else {
        static_assert(std::is_integral_v<V>);
        const char* start = first;
        bool negative = false;
        if (*start == '+' || *start == '-') {
            negative = *start == '-';
            ++start;
        }
        using Wide = std::conditional_t<std::is_signed_v<V>, long long, unsigned long long>;
        // With the sign taken off, one unsigned parse serves every integer type. It accepts no
        // sign of its own, so "--5" and "+-5" fail.
        unsigned long long magnitude = 0;
        auto [end, ec] = std::from_chars(start, last, magnitude);
        if (ec != std::errc() || !EndsNumber(end)) {
            value = mbKeepOnBadValue ? kept : V{};
            SkipBadValue(mnPos);
            return false;
        }
        Wide result;
        bool inRange;
        if constexpr (std::is_signed_v<V>) {
            // The negative side reaches one further: a signed char takes 127 and -128 but refuses
            // 128 and -129.
            const unsigned long long limit = negative
                ? static_cast<unsigned long long>(std::numeric_limits<V>::max()) + 1
                : static_cast<unsigned long long>(std::numeric_limits<V>::max());
            inRange = magnitude <= limit;
            // Subtracting from an unsigned zero wraps around instead of overflowing, so even the
            // lowest long long, whose magnitude does not fit its own type, converts correctly.
            result = negative ? static_cast<Wide>(0ull - magnitude) : static_cast<Wide>(magnitude);
        } else {
            // As the standard extraction does, "-n" stores the negation modulo 2^bits.
            inRange = magnitude <= std::numeric_limits<V>::max();
            // For an unsigned char "-1" stores 255, while "-256" was already out of range by its
            // magnitude.
            result = negative ? static_cast<Wide>(static_cast<V>(0) - static_cast<V>(magnitude)) : magnitude;
        }
        // An integer that does not fit is handled as bad text, not clamped as a floating value is:
        // 300 read into an unsigned char gives 0 or the kept value.
        if (!inRange) {
            value = mbKeepOnBadValue ? kept : V{};
            SkipBadValue(mnPos);
            return false;
        }
        value = static_cast<V>(result);
        mnPos = static_cast<size_t>(end - mData.data());
        return true;
    }
}

// The body of Extract is in this source file, so another one that calls it depends on its type
// being instantiated here.
template bool TextSerialiser::Extract<bool>(bool&);
template bool TextSerialiser::Extract<char>(char&);
template bool TextSerialiser::Extract<signed char>(signed char&);
template bool TextSerialiser::Extract<unsigned char>(unsigned char&);
template bool TextSerialiser::Extract<short>(short&);
template bool TextSerialiser::Extract<unsigned short>(unsigned short&);
template bool TextSerialiser::Extract<int>(int&);
template bool TextSerialiser::Extract<unsigned int>(unsigned int&);
template bool TextSerialiser::Extract<long>(long&);
template bool TextSerialiser::Extract<unsigned long>(unsigned long&);
template bool TextSerialiser::Extract<long long>(long long&);
template bool TextSerialiser::Extract<unsigned long long>(unsigned long long&);
template bool TextSerialiser::Extract<float>(float&);
template bool TextSerialiser::Extract<double>(double&);

// Once the values have ended, the destination is set to zero whatever mbKeepOnBadValue says. With
// "1,2," on the line, a third read gives 0 and leaves mbLastValueComplete false, which is how a
// caller can tell it from a stored 0.
template <typename V>
TextSerialiser& TextSerialiser::ReadValue(V& value) {
    if (mbEndOfValues) {
        value = V{};
        mbLastValueComplete = false;
    } else {
        mbLastValueComplete = Extract(value);
    }
    // This also runs after a failed read, to get past the comma that SkipBadValue stopped at.
    mbEndOfValues = !Validate();
    return *this;
}

TextSerialiser& TextSerialiser::operator>>(bool& value) { return ReadValue(value); }
TextSerialiser& TextSerialiser::operator>>(char& value) { return ReadValue(value); }
TextSerialiser& TextSerialiser::operator>>(signed char& value) { return ReadValue(value); }
TextSerialiser& TextSerialiser::operator>>(unsigned char& value) { return ReadValue(value); }
TextSerialiser& TextSerialiser::operator>>(short& value) { return ReadValue(value); }
TextSerialiser& TextSerialiser::operator>>(unsigned short& value) { return ReadValue(value); }
TextSerialiser& TextSerialiser::operator>>(int& value) { return ReadValue(value); }
TextSerialiser& TextSerialiser::operator>>(unsigned int& value) { return ReadValue(value); }
TextSerialiser& TextSerialiser::operator>>(long& value) { return ReadValue(value); }
TextSerialiser& TextSerialiser::operator>>(unsigned long& value) { return ReadValue(value); }
TextSerialiser& TextSerialiser::operator>>(long long& value) { return ReadValue(value); }
TextSerialiser& TextSerialiser::operator>>(unsigned long long& value) { return ReadValue(value); }
TextSerialiser& TextSerialiser::operator>>(float& value) { return ReadValue(value); }
TextSerialiser& TextSerialiser::operator>>(double& value) { return ReadValue(value); }

// The opening quote must be right at mnPos, as blanks are not skipped here. If something else is
// there, the text comes back empty and mbLastValueComplete is false.
void TextSerialiser::ReadString(std::string& text) {
    text.clear();
    mbLastValueComplete = false;
    if (!mbEndOfValues && Peek() == '"') {
        ++mnPos;
        // If the data ends right after the opening quote, mnPos does not move beyond start, and
        // that keeps the opening quote from being taken for the closing one.
        const size_t start = mnPos;
        SkipThrough('"');
        // Without a closing quote the text runs to the end of the file.
        mbLastValueComplete = mnPos > start && mnPos <= mData.size() && mData[mnPos - 1] == '"';
        const size_t end = mbLastValueComplete ? mnPos - 1 : mnPos;
        text.assign(mData, start, end - start);
    }
    mbEndOfValues = !Validate();
    mbEndOfValues = !Validate();
}

TextSerialiser& TextSerialiser::operator>>(std::string& text) {
    ReadString(text);
    return *this;
}

// ---- OString forms ---------------------------------------------------------

void TextSerialiser::InsertStartBlock(const OString& name) {
    InsertStartBlock(name.c_str());
}

void TextSerialiser::InsertEndBlock(const OString& name) {
    InsertEndBlock(name.c_str());
}

TextSerialiser& TextSerialiser::operator<<(const OString& text) {
    WriteString(text.length() ? text.c_str() : "", text.length());
    return *this;
}

TextSerialiser& TextSerialiser::operator>>(OString& text) {
    std::string read;
    ReadString(read);
    // The text is handed over as a C string, so it ends at the first zero byte; the std::string
    // form keeps what follows.
    text = read.c_str();
    return *this;
}

} // namespace Quorvane
