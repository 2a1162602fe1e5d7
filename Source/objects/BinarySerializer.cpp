#include "objects/BinarySerializer.h"

#include <cstdio>
#include <cstring>

#include "runtime/LoggerSystem.h"

namespace Quorvane {

BinarySerializer::BinarySerializer(const char* path, int mode) : mStrPath(path ? path : "") {
    std::ios::openmode flags = std::ios::binary;
    if (mode == eMode_Read) {
        flags |= std::ios::in;
    } else if (mode == eMode_Write) {
        flags |= std::ios::out | std::ios::trunc;
        // Written beside the target and renamed over it when complete, so an
        // interrupted write never leaves a torn file in place of a good one.
        mStrTempPath = mStrPath + ".tmp";
    } else {
        LoggerSystem::Log(eLogKind_Error, "BinarySerializer: unknown mode %d for \"%s\"\n", mode, mStrPath.c_str());
        mbEnd = true;
        return;
    }
    mStream.open(mStrTempPath.empty() ? mStrPath : mStrTempPath, flags);
    mbOpen = mStream.is_open();
    if (!mbOpen) {
        LoggerSystem::Log(eLogKind_Error, "BinarySerializer: cannot open \"%s\" for %s\n", mStrPath.c_str(),
                          mode == eMode_Read ? "reading" : "writing");
        mbEnd = true;
    }
}

BinarySerializer::~BinarySerializer() { Close(); }

bool BinarySerializer::Close() {
    if (mStrTempPath.empty()) return true; // a reader, or a write already finished
    if (!mbOpen) {
        mStrTempPath.clear();
        return false;
    }
    mStream.flush();
    bool ok = mStream.good();
    mStream.close();
    mbOpen = false;
    if (ok && std::rename(mStrTempPath.c_str(), mStrPath.c_str()) != 0) ok = false;
    if (!ok) {
        LoggerSystem::Log(eLogKind_Error, "BinarySerializer: writing \"%s\" failed; the old file is kept\n",
                          mStrPath.c_str());
        std::remove(mStrTempPath.c_str());
    }
    mStrTempPath.clear();
    return ok;
}

void BinarySerializer::ReadBytes(void* bytes, size_t count) {
    char* destination = static_cast<char*>(bytes);
    mbEnd = mbEnd || !mbOpen || !mStream.good();
    if (!mbEnd && count != 0) mpRead(*this, destination, count);
    // A short read must not leave a half-filled value behind: the caller tests the
    // flag after a group of reads and drops the whole group.
    if (mbEnd || !mStream.good()) {
        mbEnd = true;
        std::memset(destination, 0, count);
    }
}

void BinarySerializer::PlainWrite(BinarySerializer& serial, const char* bytes, size_t count) {
    if (serial.mbOpen) serial.mStream.write(bytes, static_cast<std::streamsize>(count));
}

void BinarySerializer::ReversedWrite(BinarySerializer& serial, const char* bytes, size_t count) {
    if (!serial.mbOpen) return;
    for (size_t i = count; i > 0; --i) serial.mStream.put(bytes[i - 1]);
}

void BinarySerializer::PlainRead(BinarySerializer& serial, char* bytes, size_t count) {
    serial.mStream.read(bytes, static_cast<std::streamsize>(count));
    if (static_cast<size_t>(serial.mStream.gcount()) != count) serial.mbEnd = true;
}

void BinarySerializer::ReversedRead(BinarySerializer& serial, char* bytes, size_t count) {
    // Small runs (every value and pixel) need no heap buffer.
    char local[16] = {};
    char* buffer = count <= sizeof(local) ? local : new char[count]();
    serial.mStream.read(buffer, static_cast<std::streamsize>(count));
    const size_t got = static_cast<size_t>(serial.mStream.gcount());
    if (got != count) serial.mbEnd = true;
    for (size_t i = 0; i < count; ++i) bytes[i] = buffer[count - 1 - i];
    if (buffer != local) delete[] buffer;
}

} // namespace Quorvane
