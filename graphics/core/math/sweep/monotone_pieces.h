#pragma once

// The even-odd interior of a graph whose edges do not cross, in pieces. All are given as vertices
// of the graph, counter-clockwise.

#include "graphics/core/math/sweep/sweep_graph.h"

/// Each piece has no hole, and every sweep line crosses it once.
void VD_For_Each_Piece(Sweep_Graph graph, const std::function<void(std::span<const int>)>& emit);
void VD_For_Each_Triangle(Sweep_Graph graph, const std::function<void(int, int, int)>& emit);
