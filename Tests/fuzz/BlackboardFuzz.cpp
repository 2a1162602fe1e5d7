// Fuzz target of the blackboard reader: the input is an AI controller's block,
// whose value line Blackboard::Unserialise reads. What was read is written and
// read into a fresh blackboard twice over; from the first copy on, every map
// must come back entry for entry (the first copy may differ from the file only
// where the writer makes a value storable: NaN, infinities, 6 digits).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "behaviours/Blackboard.h"
#include "foundation/OString.h"
#include "fuzz/FuzzSupport.h"
#include "runtime/TextSerialiser.h"

using Quorvane::TextSerialiser;
using Quorvane::NeuralTree::Blackboard;

namespace {

void Load(Blackboard& board, const std::string& path) {
    TextSerialiser serial(path.c_str(), TextSerialiser::eMode_Read);
    serial.ConsumeStartBlock();
    board.Unserialise(serial);
}

std::string Save(const Blackboard& board, const std::string& path) {
    {
        TextSerialiser serial(path.c_str(), TextSerialiser::eMode_Write);
        serial.InsertStartBlock("AI Controller");
        board.Serialise(serial);
        serial.InsertEndBlock("AI Controller");
        QUORVANE_FUZZ_CHECK(serial.Close());
    }
    return QuorvaneFuzz::ReadFile(path);
}

// Bit for bit, so that a NaN that survived would be caught as well.
template <typename V>
bool SameBits(const V& a, const V& b) {
    return std::memcmp(&a, &b, sizeof(V)) == 0;
}

template <typename V, typename Same>
bool SameMap(const Blackboard::Map<V>& a, const Blackboard::Map<V>& b, Same same) {
    if (a.size() != b.size())
        return false;
    for (const auto& [key, value] : a) {
        const auto found = b.find(key);
        if (found == b.end() || !same(value, found->second))
            return false;
    }
    return true;
}

bool SameBoards(Blackboard& a, Blackboard& b) {
    const auto bits = [](const auto& x, const auto& y) { return SameBits(x, y); };
    const auto equal = [](const auto& x, const auto& y) { return x == y; };
    const auto vectors = [](const Math::Vector4& x, const Math::Vector4& y) {
        for (int lane = 0; lane < 4; ++lane)
            if (!SameBits(x[lane], y[lane]))
                return false;
        return true;
    };
    const auto texts = [](const OString& x, const OString& y) { return std::strcmp(x.c_str(), y.c_str()) == 0; };
    return SameMap(a.GetMapToBools(), b.GetMapToBools(), equal) &&
           SameMap(a.GetMapToInts(), b.GetMapToInts(), equal) &&
           SameMap(a.GetMapToFloats(), b.GetMapToFloats(), bits) &&
           SameMap(a.GetMapToDoubles(), b.GetMapToDoubles(), bits) &&
           SameMap(a.GetMapToVectors(), b.GetMapToVectors(), vectors) &&
           SameMap(a.GetMapToObjs(), b.GetMapToObjs(), equal) &&
           SameMap(a.GetMapToNames(), b.GetMapToNames(), texts) && a.GetMapToPointers().empty() &&
           b.GetMapToPointers().empty();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuorvaneFuzz::SilenceLogger();
    const std::string path = QuorvaneFuzz::WriteInput("Board.txt", data, size);
    const std::string savedPath = (QuorvaneFuzz::ScratchFolder() / "Saved.txt").string();

    Blackboard board;
    Load(board, path);
    // Reads afterwards never fail, whatever was loaded.
    (void)board.GetVector(OString("mvTarget"));
    (void)board.GetString(OString("PlayerName"));

    Save(board, savedPath);
    Blackboard first;
    Load(first, savedPath);
    Save(first, savedPath);
    Blackboard second;
    Load(second, savedPath);
    QUORVANE_FUZZ_CHECK(SameBoards(first, second));
    return 0;
}
