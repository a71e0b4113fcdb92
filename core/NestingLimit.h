#pragma once
// How deep a server message may nest what the library walks level by level: an item's parts read
// inside another item's, and the steps of a client id. Real drawings stay within a handful of
// levels; the limit keeps a hostile or broken message from growing the walk without bound.

#include <cstddef>

/// The most levels walked; the level beyond it is refused.
constexpr size_t kMaxNestingLevels = 64;
