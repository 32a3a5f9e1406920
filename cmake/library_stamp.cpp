// Compiled into every shared library, so that `strings` tells what a stray file is.
[[gnu::used]] static const char kLibraryStamp[] = "@(#)Brisca " BRISCA_LIBRARY_NAME;
