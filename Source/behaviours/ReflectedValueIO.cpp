#include "behaviours/ReflectedValueIO.h"

#include <type_traits>
#include <typeinfo>
#include <utility>

#include "runtime/TextSerialiser.h"

namespace Quorvane {

namespace {

template <typename K>
uint64_t KeyOf() {
    return static_cast<uint64_t>(typeid(K).hash_code());
}

// ---- text forms -------------------------------------------------------------

// Kinds with a text form: every integer type, bool, char, float, double and the two
// string types go through the serialiser's own value operators, so non-finite floats
// are written as it writes them everywhere else (a NaN as 1, an infinity as the
// largest finite value) and reads follow its value rule (0 after the value line ended,
// 0 and a failed stream for text that is not a number).
template <typename K>
constexpr bool kbPlainText = std::is_arithmetic_v<K> || std::is_same_v<K, std::string> || std::is_same_v<K, OString>;

template <typename K>
void WriteText(const K& value, TextSerialiser& serial) {
    if constexpr (kbPlainText<K>) {
        serial << value;
    } else if constexpr (std::is_same_v<K, Math::Vector4>) {
        for (unsigned lane = 0; lane < 4; ++lane)
            serial << value[lane];
    } else if constexpr (std::is_same_v<K, const char*>) {
        serial << value; // null writes an empty string
    }
    // Every other kind has no text.
}

// Reads a new value into `value`; false when the kind has no text form (nothing is
// consumed and the field keeps its value).
template <typename K>
bool ReadText(K& value, TextSerialiser& serial) {
    if constexpr (kbPlainText<K>) {
        serial >> value;
        return true;
    } else if constexpr (std::is_same_v<K, Math::Vector4>) {
        // Four values, each under the value rule; all four lanes come back.
        float lanes[4];
        for (float& lane : lanes)
            serial >> lane;
        value = Math::Vector4(lanes[0], lanes[1], lanes[2], lanes[3]);
        return true;
    } else if constexpr (std::is_same_v<K, const char*>) {
        // The text cannot be stored behind the pointer; it is passed over so that the
        // values after it stay in step.
        std::string skipped;
        serial >> skipped;
        return false;
    } else {
        (void)value;
        (void)serial;
        return false;
    }
}

// ---- routines -----------------------------------------------------------------

template <typename K>
void WriteKind(std::any value, TextSerialiser& serial) {
    if (const K* held = std::any_cast<K>(&value))
        WriteText(*held, serial);
}

template <typename K>
void ReadKind(std::any value, std::any setter, void* object, TextSerialiser& serial) {
    using Setter = std::function<void(K, void*)>;
    const Setter* store = std::any_cast<Setter>(&setter);
    const K* current = std::any_cast<K>(&value);
    // The accessors always pair a value of type K with a setter of (K, void*); a
    // holder that breaks that pairing is left alone rather than trusted.
    if (current == nullptr)
        return;
    K read = *current;
    if (!ReadText(read, serial))
        return;
    if (store != nullptr && *store)
        (*store)(std::move(read), object);
}

template <typename K>
using Plain = std::remove_cv_t<K>;

template <typename... K>
ReflectedWriterTable BuildWriters(ReflectedValueDetail::TypeList<K...>) {
    ReflectedWriterTable table;
    // Inserted in list order; a key already present keeps its first routine.
    (table.emplace(KeyOf<K>(), &WriteKind<Plain<K>>), ...);
    return table;
}

template <typename... K>
ReflectedReaderTable BuildReaders(ReflectedValueDetail::TypeList<K...>) {
    ReflectedReaderTable table;
    (table.emplace(KeyOf<K>(), &ReadKind<Plain<K>>), ...);
    return table;
}

} // namespace

ReflectedWriterTable MakeReflectedWriterTable(ReflectedValueVariant) {
    static const ReflectedWriterTable table = BuildWriters(ReflectedValueKinds{});
    return table;
}

ReflectedReaderTable MakeReflectedReaderTable(ReflectedValueVariant) {
    static const ReflectedReaderTable table = BuildReaders(ReflectedValueKinds{});
    return table;
}

void WriteReflectedValue(std::any value, void*, TextSerialiser* serial) {
    static const ReflectedWriterTable writers = MakeReflectedWriterTable(ReflectedValueVariant());
    if (serial == nullptr)
        return;
    // An empty holder reports void, which has no entry.
    const auto found = writers.find(static_cast<uint64_t>(value.type().hash_code()));
    if (found != writers.end())
        found->second(value, *serial);
}

void ReadReflectedValue(std::any value, std::any setter, void* object, TextSerialiser* serial) {
    static const ReflectedReaderTable readers = MakeReflectedReaderTable(ReflectedValueVariant());
    if (serial == nullptr)
        return;
    const auto found = readers.find(static_cast<uint64_t>(value.type().hash_code()));
    if (found != readers.end())
        found->second(value, setter, object, *serial);
}

} // namespace Quorvane
