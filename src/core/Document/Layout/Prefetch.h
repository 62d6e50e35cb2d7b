#pragma once
// Software prefetching for passes over a whole board or a large index. An
// item's own heap data (its kind text, its style and source objects and their
// keys) and the slots of hash tables lie scattered across memory, and a pass
// that reads them element by element waits for every read in turn. A pass that
// knows what it will read some elements ahead requests those lines early, one
// dependent step at a time, instead of waiting for them. Prefetching is only a
// hint: it never changes what a pass computes.
#include <algorithm>
#include <cstddef>

namespace zuvo::prefetch {

inline void line(const void* address) { __builtin_prefetch(address, 0, 3); }

// Requests the lines of a block, at most `maxLines` of them.
inline void block(const void* address, std::size_t bytes, std::size_t maxLines = 10)
{
    const char* first = static_cast<const char*>(address);
    const std::size_t lines = std::min(maxLines, (bytes + 63) / 64);
    for (std::size_t i = 0; i < lines; ++i)
        line(first + 64 * i);
}

// Calls body(i, state) for every i below n in order, and before it
// warm(j, step, state) for the elements ahead: element j gets step 0 `steps` ×
// `distance` iterations before its body runs, step 1 one distance later, and so
// on, every element every step in order. Each element in flight has its own
// State (default-constructed before its step 0) that its steps and its body share.
template <class State, int Steps, std::size_t Distance, class Warm, class Body>
void pipelined(std::size_t n, Warm&& warm, Body&& body)
{
    constexpr std::size_t lead = static_cast<std::size_t>(Steps) * Distance;
    constexpr std::size_t ring = lead + 1;
    State states[ring];
    // i runs from −lead, so that the first elements get their early steps too;
    // it is kept biased by lead to stay unsigned.
    for (std::size_t biased = 0; biased < n + lead; ++biased) {
        for (int step = 0; step < Steps; ++step) {
            const std::size_t ahead = biased + static_cast<std::size_t>(Steps - step) * Distance;
            if (ahead >= lead && ahead - lead < n) {
                State& state = states[(ahead - lead) % ring];
                if (step == 0)
                    state = State{};
                warm(ahead - lead, step, state);
            }
        }
        if (biased >= lead)
            body(biased - lead, states[(biased - lead) % ring]);
    }
}

} // namespace zuvo::prefetch
