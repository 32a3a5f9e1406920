#pragma once

// What the objects of one clone operation share.

class KxDbIdMapping;

/// Delete the idle filers that the objects have used.
void kxdbFreeDeepCloneFilers();
void kxdbFreeWblockCloneFilers();

/// Between these two calls, all translateIds with this mapping go through one filer.
void kxdbCreateCloneTranslator(const KxDbIdMapping& mapping);
void kxdbFreeCloneTranslator();
