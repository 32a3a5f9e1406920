#pragma once

/// How many times this program has asked the heap for memory through `new`, on any thread.
long heap_allocations();
