// Reads and writes binary files value by value, in the machine's byte order or
// reversed. The image readers and writers use it; one serialiser serves one file
// operation as a local object and owns the file for its whole life.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <type_traits>

#include "runtime/SerialiserBase.h"

namespace Quorvane {

class BinarySerializer : public SerialiserBase<BinarySerializer> {
public:
    enum eMode : int {
        eMode_Read = 1,
        eMode_Write = 2,
    };

    // How a run of bytes goes to or comes from the file; count in bytes.
    using WriteFunc = void (*)(BinarySerializer& serial, const char* bytes, size_t count);
    using ReadFunc = void (*)(BinarySerializer& serial, char* bytes, size_t count);

    // Mode 1 reads, mode 2 writes (to "<path>.tmp", renamed over the file by Close
    // or the destructor, so the old file stays whole until the new one is). A file that
    // cannot be opened is logged; IsOpen() is then false, every read yields 0 with
    // the end flag set, and writes are dropped.
    BinarySerializer(const char* path, int mode);
    ~BinarySerializer() override;

    // Finishes a write: the new file replaces the old one only when every byte was
    // written. False when the write failed (the old file is kept). Readers: no effect.
    bool Close();
    bool IsOpen() const { return mbOpen; }
    // True once a read found the file ended (or unreadable): that read and every
    // later one yielded 0. Writes never change it.
    bool IsEnd() const { return mbEnd; }

    // Values of 1, 2, 4 or 8 bytes, floats, characters, or any plain run of bytes
    // such as one pixel.
    template <typename T>
    BinarySerializer& operator<<(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>, "only plain values have a byte image");
        mpWrite(*this, reinterpret_cast<const char*>(&value), sizeof(T));
        return *this;
    }
    // A value that the file cannot supply in full reads as 0 and sets the end flag.
    template <typename T>
    BinarySerializer& operator>>(T& value) {
        static_assert(std::is_trivially_copyable_v<T>, "only plain values have a byte image");
        ReadBytes(reinterpret_cast<char*>(&value), sizeof(T));
        return *this;
    }
    // The same for a run of count bytes.
    void WriteBytes(const void* bytes, size_t count) { mpWrite(*this, static_cast<const char*>(bytes), count); }
    void ReadBytes(void* bytes, size_t count);

    // Bytes in memory order, one block each.
    static void PlainWrite(BinarySerializer& serial, const char* bytes, size_t count);
    static void PlainRead(BinarySerializer& serial, char* bytes, size_t count);
    // Bytes from the last to the first: the file holds the value's bytes reversed.
    static void ReversedWrite(BinarySerializer& serial, const char* bytes, size_t count);
    static void ReversedRead(BinarySerializer& serial, char* bytes, size_t count);

    // The byte order of the values that follow is switched by assigning these.
    WriteFunc mpWrite = &PlainWrite;
    ReadFunc mpRead = &PlainRead;

private:
    std::fstream mStream;
    std::string mStrPath;
    std::string mStrTempPath; // set while a write is in progress
    bool mbEnd = false;
    bool mbOpen = false;
};

} // namespace Quorvane
