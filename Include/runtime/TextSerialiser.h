// Reads and writes the engine's text block format: a "[START_<name>]" line, one
// line of values each followed by ",", nested blocks, then "\n[END_<name>]\n".
// Readers never compare block names; values are positional, and a value that is
// missing from its block's value line reads as 0 (strings as empty). One
// serialiser serves one read or one write of one file as a local object of that
// operation, and owns the file. It lives in the runtime because the settings
// reader needs it; every later subsystem's files go through it too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "runtime/SerialiserBase.h"

class OString;

namespace Quorvane {

class TextSerialiser : public SerialiserBase<TextSerialiser> {
public:
    enum eMode : int {
        eMode_Read = 1,
        eMode_Write = 2,
    };

    // Mode 1 reads the file, mode 2 writes it. A written file replaces the old one
    // only when the serialiser is closed (through a temporary file in the same
    // folder and a rename), so an interrupted save never leaves a torn file.
    // A file that cannot be opened is logged and IsOpen() is false: reads then
    // behave as on an empty file (values 0, no blocks) and writes are dropped.
    TextSerialiser(const char* path, int mode);
    ~TextSerialiser() override;

    bool IsOpen() const { return mbOpen; }
    // Finishes the file now instead of at destruction. For a writer: false when
    // the file could not be stored (logged). Later calls do nothing.
    bool Close();

    // ---- writing ----------------------------------------------------------
    void InsertStartBlock(const char* name);
    void InsertStartBlock(const std::string& name);
    void InsertStartBlock(const OString& name);
    // Writes the line end that ends the value line, then the closing line.
    void InsertEndBlock(const char* name);
    void InsertEndBlock(const std::string& name);
    void InsertEndBlock(const OString& name);

    // Each writes one value and its ",". Integers in decimal, bool as 0 or 1, a
    // char as itself, floating values with 6 significant digits. A NaN is written
    // as 1 and an infinity as the largest finite value of its sign, so that no
    // value text can make a reader fail. Strings are written in double quotes;
    // a double quote inside the text cannot be stored and is written as a single
    // quote (logged as a warning); a CR LF inside it is written as CR CR LF, since
    // the reader turns every CR LF of a file into LF.
    TextSerialiser& operator<<(bool value);
    TextSerialiser& operator<<(char value);
    TextSerialiser& operator<<(signed char value);
    TextSerialiser& operator<<(unsigned char value);
    TextSerialiser& operator<<(short value);
    TextSerialiser& operator<<(unsigned short value);
    TextSerialiser& operator<<(int value);
    TextSerialiser& operator<<(unsigned int value);
    TextSerialiser& operator<<(long value);
    TextSerialiser& operator<<(unsigned long value);
    TextSerialiser& operator<<(long long value);
    TextSerialiser& operator<<(unsigned long long value);
    TextSerialiser& operator<<(float value);
    TextSerialiser& operator<<(double value);
    TextSerialiser& operator<<(const char* text); // null writes an empty string
    TextSerialiser& operator<<(const std::string& text);
    TextSerialiser& operator<<(const OString& text);
    // Any other pointer would silently become a bool.
    TextSerialiser& operator<<(const void*) = delete;

    // ---- reading ----------------------------------------------------------
    // Skips to the next "[" followed by "S" and past the end of that line, and
    // clears the end-of-values flag; at the end of the file it sets the flag.
    void ConsumeStartBlock();
    // Skips past the next "[" followed by "E" and its line (or to the end of the
    // file) and sets the end-of-values flag.
    void ConsumeEndBlock();
    // The check after each value: skips one "," if it comes next; true while more
    // values follow on the value line, false at a line end or the end of the file.
    bool Validate();

    // While set, value reads yield 0 (false, empty) without touching the file.
    bool IsEndOfValues() const { return mbEndOfValues; }
    void SetEndOfValues(bool ended) { mbEndOfValues = ended; }

    // Each reads one value (unless the end-of-values flag is set) and then sets
    // the flag to !Validate(). A value line that ends where a value is expected
    // yields 0 and leaves the rest of the file readable. Text that is not a number
    // of the type (up to the next "," or line end) yields 0, logs one warning with
    // the file, the line and the text, and reading goes on with the next value.
    // A bool is read as an integer (non-zero is true); signed and unsigned char as
    // numbers; char as one character.
    TextSerialiser& operator>>(bool& value);
    TextSerialiser& operator>>(char& value);
    TextSerialiser& operator>>(signed char& value);
    TextSerialiser& operator>>(unsigned char& value);
    TextSerialiser& operator>>(short& value);
    TextSerialiser& operator>>(unsigned short& value);
    TextSerialiser& operator>>(int& value);
    TextSerialiser& operator>>(unsigned int& value);
    TextSerialiser& operator>>(long& value);
    TextSerialiser& operator>>(unsigned long& value);
    TextSerialiser& operator>>(long long& value);
    TextSerialiser& operator>>(unsigned long long& value);
    TextSerialiser& operator>>(float& value);
    TextSerialiser& operator>>(double& value);
    // A quoted text; when the next character is not a double quote nothing is
    // consumed and the result is empty. A missing closing quote takes the rest of
    // the file.
    TextSerialiser& operator>>(std::string& text);
    TextSerialiser& operator>>(OString& text);

    // ---- raw access -------------------------------------------------------
    // For readers that take several numbers as one value (x,y,z,w): extraction
    // without the end-of-values test and without Validate. Blanks before the
    // number are skipped, a line end is not. False (value 0) when no number was
    // there; text that is not a number is logged and skipped up to the next ","
    // or line end, as for the value reads. Defined for every integer type, bool,
    // char, float and double.
    template <typename V>
    bool Extract(V& value);
    // The next character, or EOF at the end of the file or once the stream failed.
    int Peek() const { return mnPos < mData.size() ? static_cast<unsigned char>(mData[mnPos]) : EOF; }
    // Skips one character (nothing at the end).
    void Ignore() {
        if (mnPos < mData.size())
            ++mnPos;
    }
    // False at the end of the file.
    bool IsGood() const { return mnPos < mData.size(); }

    // The file this serialiser reads or writes, as it was given; for log lines.
    const std::string& GetPath() const { return mPath; }
    // While set, a value whose text is not a number leaves its destination as it
    // was instead of setting it to 0 (the settings reader keeps the defaults so).
    // A missing value still reads as 0.
    void SetKeepOnBadValue(bool keep) { mbKeepOnBadValue = keep; }
    // How many values so far were text that is not a number.
    size_t GetBadValueCount() const { return mnBadValues; }
    // Whether the last value read through >> was there whole: a number that
    // parsed, or a string between both its quotes (not a 0 for a missing or bad
    // value, nor a text cut off by the end of the file).
    bool IsLastValueComplete() const { return mbLastValueComplete; }

private:
    template <typename V>
    TextSerialiser& ReadValue(V& value);
    template <typename V>
    void WriteInteger(V value);
    void WriteFloating(double value, bool isFloat);
    void WriteString(const char* text, size_t length);
    void WriteRaw(const char* text, size_t length);
    void ReadString(std::string& text);
    void SkipThrough(char c);
    void SkipBlanks();
    // True when a number's text may end at `at`: a ",", a blank, a line end or the end.
    bool EndsNumber(const char* at) const;
    // Logs the value that starts at `start` and moves past it to its "," or line end.
    void SkipBadValue(size_t start);
    // The line (from 1) of a position in the file.
    size_t LineOf(size_t pos);
    bool FlushWrites();

    // The whole file being read, with each CR LF pair turned into one LF.
    std::string mData;
    // Written text not yet stored in the temporary file.
    std::string mOut;
    size_t mnPos = 0;
    std::string mPath;
    std::string mTempPath;
    std::FILE* mpFile = nullptr;
    int mnMode = 0;
    bool mbOpen = false;
    bool mbEndOfValues = false;
    bool mbWriteFailed = false;
    bool mbKeepOnBadValue = false;
    bool mbLastValueComplete = false;
    size_t mnBadValues = 0;
    // LineOf counts forward from here.
    size_t mnLinePos = 0;
    size_t mnLineNumber = 1;
};

} // namespace Quorvane
