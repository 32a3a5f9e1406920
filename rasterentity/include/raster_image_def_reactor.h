#pragma once

#include <cstdint>
#include <string>

#include "database/include/object.h"
#include "database/include/reactors.h"

class KxDbRasterImageDef;
class LmImg;

/// Why an image is about to go from memory.
enum DeleteImageEvent { kUnloadImage = 1, kEraseImage = 2 };

/// The persistent link from an image definition back to one image entity, which owns it. It erases
/// the entity with its definition, refreshes it when the definition changes, and refuses to let
/// the image go while the entity lies on a locked layer.
class KxDbRasterImageDefReactor : public KxDbObject {
public:
    KXRX_DECLARE_CLASS(KxDbRasterImageDefReactor);

    using DeleteImageEvent = ::DeleteImageEvent;

    KxDbRasterImageDefReactor();
    ~KxDbRasterImageDefReactor() override;

    /// While off, the reactors hear nothing of their definitions; the entity code switches them
    /// off around its own changes.
    static void setEnable(bool enable);
    static bool isEnabled();

    /// Non-zero refuses: the entity cannot be opened for write because its layer is locked.
    virtual int onDeleteImage(const KxDbRasterImageDef* definition, const LmImg* image,
                              DeleteImageEvent event, int vetoAllowed);

    void erased(const KxDbObject* source, bool erasing) override;
    void modified(const KxDbObject* source) override;

    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override;
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override;
    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer) override;
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const override;

    static int32_t classVersion() { return 2; }
};

/// What a host attaches to a definition to be asked before its image is unloaded or erased.
class KxDbRasterImageDefTransReactor : public KxDbObjectReactor {
public:
    KXRX_DECLARE_CLASS(KxDbRasterImageDefTransReactor);

    /// Non-zero refuses, where refusing is allowed.
    virtual int onDeleteImage(const KxDbRasterImageDef* definition, const LmImg* image,
                              DeleteImageEvent event, int vetoAllowed) = 0;
};

/// What a host attaches to a drawing's image dictionary to hear of image files, and to approve or
/// supply their paths.
class KxDbRasterImageDefFileAccessReactor : public KxDbObjectReactor {
public:
    KXRX_DECLARE_CLASS(KxDbRasterImageDefFileAccessReactor);

    virtual void onAttach(const KxDbRasterImageDef* definition, const char* sourceFileName) = 0;
    virtual void onDetach(const KxDbRasterImageDef* definition, const char* sourceFileName) = 0;
    /// Non-zero refuses the access. A reactor may instead set `found` and give the path to use in
    /// `foundPath`. The path is null when the definition asks where its file is.
    virtual int onPath(const KxDbRasterImageDef* definition, const char* sourceFileName,
                       const char* path, int* found, std::string* foundPath) = 0;
    virtual void onClose(const KxDbRasterImageDef* definition, const char* sourceFileName) = 0;
    /// Reserved for hosts; the module never calls it.
    virtual void onReserved(const KxDbRasterImageDef* definition) = 0;
};

/// Asks every reactor of the definition, persistent and transient, whether the image may go. The
/// first refusal is the answer when refusing is allowed; else 0.
int notifyDeleteImage(const KxDbRasterImageDef* definition, const LmImg* image,
                      DeleteImageEvent event, int vetoAllowed);

/// The file notifications of a definition, sent to the file-access reactors of its drawing's image
/// dictionary.
void notifyAttach(const KxDbRasterImageDef* definition, const char* sourceFileName);
void notifyDetach(const KxDbRasterImageDef* definition, const char* sourceFileName);
void notifyClose(const KxDbRasterImageDef* definition, const char* sourceFileName);
/// Non-zero when a reactor refused.
int notifyPath(const KxDbRasterImageDef* definition, const char* sourceFileName, const char* path,
               int* found, std::string* foundPath);
