// What the cycle collector costs: the pause of a collection over the objects a script holds
// (each a list holding the next, as properties and globals hold data), and over as many
// dropped cycles, which it frees.
#include <benchmark/benchmark.h>

#include "script/runtime/cycle_collector.h"
#include "script/runtime/value.h"

namespace quorvik::script {
namespace {

// A chain of `length` lists, each holding a number, a text and the next.
Value chain(int64_t length) {
    Value head = Value::list({Value::integer(0), Value::text("item")});
    Value last = head;
    for (int64_t i = 1; i < length; ++i) {
        Value next = Value::list({Value::integer(i), Value::text("item")});
        last.asList().items.push_back(next);
        last = std::move(next);
    }
    return head;
}

void collectionOverHeldObjects(benchmark::State& state) {
    const Value held = chain(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(collectCycles());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(collectionOverHeldObjects)->Arg(10'000)->Arg(100'000);

void collectionFreeingDroppedCycles(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        for (int64_t i = 0; i < state.range(0); ++i) {
            Value cycle = Value::list({Value::integer(i), Value::text("item")});
            cycle.asList().items.push_back(cycle);
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(collectCycles());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(collectionFreeingDroppedCycles)->Arg(10'000)->Arg(100'000);

}  // namespace
}  // namespace quorvik::script
