#pragma once

/// Registers the texts, shapes, dimensions, tolerance frames, leaders and hatches.
void kxdbRegisterAnnotationClasses();
