#pragma once

/// Multilines keep the style that they used last open. This closes it.
void kxdbCloseCachedMlineStyle();
