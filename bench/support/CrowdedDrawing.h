#pragma once
// The host's demo drawing with one of its items crowded, for timing how the open grows with the
// crowd: the pump's tag label given many leaders, the pump given many connect points, or many tag
// labels hung on the pump. Made from host/data/drawing.xml when a benchmark starts (nothing large is
// kept in the source tree) and served as the host serves a drawing file.

#include <cstdint>

#include "bench/support/DrawingGenerator.h"

enum class Crowd { Leaders, ConnectPoints, HungLabels };

/// The demo drawing with `count` leaders on the pump's tag, connect points on the pump, or tags
/// hung on the pump; the drawing counts `count` items, so that costs are given per leader, point or label.
GeneratedDrawing CrowdedDemoDrawing(Crowd crowd, int32_t count);
