#pragma once

/// Registers the texts, shapes, dimensions, tolerance frames and leaders.
void kxdbRegisterAnnotationClasses();
