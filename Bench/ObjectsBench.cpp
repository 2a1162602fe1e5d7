// The object model: saving and reading a generated scene of 10 000 objects with
// components (objects per second), against writing and reading the same number of
// values with the text serialiser alone; and finding an object by name and by id
// against a hash map from id to object, as the object count grows.
#include "BenchFolder.h"
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "objects/GameObject.h"
#include "objects/Scene.h"
#include "objects/SceneSystem.h"
#include "runtime/LoggerSystem.h"
#include "runtime/TextSerialiser.h"
#include "support/ObjectsEngine.h"
#include "support/SceneBuilders.h"

using Quorvane::GameObject;
using Quorvane::TextSerialiser;
using QuorvaneTest::ObjectsEngine;

namespace {

constexpr uint32_t kSceneObjects = 10000;

using QuorvaneBench::Folder;

// Returns an engine whose current scene holds the generated objects. The caller owns it and must
// keep it alive while using pointers to those objects. All of this runs before the timed loops.
std::unique_ptr<ObjectsEngine> StartEngine(uint32_t objects) {
    auto engine = std::make_unique<ObjectsEngine>(Folder().mPath, Folder().mPath + "/User");
    Quorvane::LoggerSystem::GetInstance()->SetOutput(nullptr);
    QuorvaneTest::BuildGeneratedScene(engine->Scenes().GetCurrentScene(), objects);
    return engine;
}

void BM_SaveScene(benchmark::State& state) {
    auto engine = StartEngine(kSceneObjects);
    const std::string path = Folder().mPath + "/Resource/Bench.qscene";
    // Every iteration writes the same unchanged scene to the same path.
    for (auto _ : state) benchmark::DoNotOptimize(engine->Scenes().SaveScene(path, "Bench"));
    state.SetItemsProcessed(state.iterations() * kSceneObjects);
    state.SetLabel("objects");
}
BENCHMARK(BM_SaveScene)->Unit(benchmark::kMillisecond);

void BM_LoadScene(benchmark::State& state) {
    auto engine = StartEngine(kSceneObjects);
    const std::string path = Folder().mPath + "/Resource/Bench.qscene";
    // Saving here first lets this benchmark run alone, without BM_SaveScene before it.
    engine->Scenes().SaveScene(path, "Bench");
    for (auto _ : state) {
        engine->Scenes().LoadScene(path);
        // EndFrame is inside the loop, so whatever a load leaves for the end of the frame counts
        // towards its time.
        engine->EndFrame();
    }
    state.SetItemsProcessed(state.iterations() * kSceneObjects);
    state.SetLabel("objects");
}
BENCHMARK(BM_LoadScene)->Unit(benchmark::kMillisecond);

// The same count of values per object as the scene file holds (ids, flags, name,
// tags, ten floats, parent, and about two component records of three values),
// in the same block layout, with nothing else done.
constexpr int kFloatsPerObject = 10;
// Writes 21 values per object in four blocks: 4 in the first, 11 in the second and 3 in each
// component. BM_LoadFlatValues reads them back in this order and with these types, so the two must
// change together.
void WriteFlat(const std::string& path) {
    TextSerialiser serial(path.c_str(), TextSerialiser::eMode_Write);
    for (uint32_t i = 0; i < kSceneObjects; ++i) {
        serial.InsertStartBlock("START_GO_DATA");
        serial << uint64_t(1000 + i) << 1u << ("Object_" + std::to_string(i)) << 1u;
        serial.InsertEndBlock("END_GO_DATA");
        serial.InsertStartBlock("Transform");
        for (int f = 0; f < kFloatsPerObject; ++f) serial << float(i % 100) * 16.0f;
        // The parent is the id before the object's own: object 1 has id 1001 and parent 1000,
        // while object 0 names 999, which no object here has.
        serial << uint64_t(999 + i);
        serial.InsertEndBlock("Transform");
        for (int c = 0; c < 2; ++c) {
            serial.InsertStartBlock("Component");
            serial << uint64_t(5000 + i) << 1u << uint64_t(1000 + i);
            serial.InsertEndBlock("Component End");
        }
    }
}

void BM_SaveFlatValues(benchmark::State& state) {
    const std::string path = Folder().mPath + "/Flat.txt";
    for (auto _ : state) WriteFlat(path);
    state.SetItemsProcessed(state.iterations() * kSceneObjects);
    state.SetLabel("objects");
}
BENCHMARK(BM_SaveFlatValues)->Unit(benchmark::kMillisecond);

void BM_LoadFlatValues(benchmark::State& state) {
    const std::string path = Folder().mPath + "/Flat.txt";
    // The file is written once, untimed, so the loop measures reading alone.
    WriteFlat(path);
    for (auto _ : state) {
        // A new serialiser per iteration starts again at the top of the file, so opening it is
        // timed as well.
        TextSerialiser serial(path.c_str(), TextSerialiser::eMode_Read);
        uint64_t sum = 0;
        for (uint32_t i = 0; i < kSceneObjects; ++i) {
            uint64_t id = 0, parent = 0;
            uint32_t flags = 0, tags = 0;
            std::string name;
            serial.ConsumeStartBlock();
            serial >> id >> flags >> name >> tags;
            serial.ConsumeEndBlock();
            serial.ConsumeStartBlock();
            for (int f = 0; f < kFloatsPerObject; ++f) {
                float value = 0.0f;
                serial >> value;
            }
            serial >> parent;
            serial.ConsumeEndBlock();
            for (int c = 0; c < 2; ++c) {
                serial.ConsumeStartBlock();
                // These reads reuse id, flags and parent, so the sum below takes the last
                // component's values: for object 0 that is 5000 + 1000. Its only use is to keep
                // the results needed.
                serial >> id >> flags >> parent;
                serial.ConsumeEndBlock();
            }
            sum += id + parent;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSceneObjects);
    state.SetLabel("objects");
}
BENCHMARK(BM_LoadFlatValues)->Unit(benchmark::kMillisecond);

// Finds of the last object (the worst case of a walk in pool order).
void BM_FindByName(benchmark::State& state) {
    const uint32_t count = static_cast<uint32_t>(state.range(0));
    auto engine = StartEngine(count);
    // Built before the loop, so making the string is not timed. With 10 objects the name is
    // Object_9, which relies on the scene builder numbering from Object_0.
    const OString name(("Object_" + std::to_string(count - 1)).c_str());
    for (auto _ : state) benchmark::DoNotOptimize(engine->Scenes().FindGameObject(name));
    // Passes the object count to Complexity(), which fits a growth curve over the runs with 10,
    // 100, 1000 and 10000 objects.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FindByName)->RangeMultiplier(10)->Range(10, 10000)->Complexity();

void BM_FindById(benchmark::State& state) {
    const uint32_t count = static_cast<uint32_t>(state.range(0));
    auto engine = StartEngine(count);
    // Relies on generated ids running up from 1000: with 10 objects the last is 1009.
    const uint64_t id = 1000 + count - 1;
    for (auto _ : state) benchmark::DoNotOptimize(engine->Scenes().FindGameObject(id));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FindById)->RangeMultiplier(10)->Range(10, 10000)->Complexity();

void BM_FindByIdInHashMap(benchmark::State& state) {
    const uint32_t count = static_cast<uint32_t>(state.range(0));
    auto engine = StartEngine(count);
    std::unordered_map<uint64_t, GameObject*> byId;
    // The loop variable must be a reference, since the map keeps the address of the scene's own
    // object. Filling the map is not timed.
    for (GameObject& object : engine->Scenes().GetCurrentScene().GetAllObjects()) byId[object.GetID()] = &object;
    const uint64_t id = 1000 + count - 1;
    // The result of find is dereferenced without a check against end(), so the id must be one the
    // scene holds.
    for (auto _ : state) benchmark::DoNotOptimize(byId.find(id)->second);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FindByIdInHashMap)->RangeMultiplier(10)->Range(10, 10000)->Complexity();

} // namespace
