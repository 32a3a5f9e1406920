#pragma once

#include <cstdarg>
#include <cstdint>

#include "database/include/rx_object.h"
#include "geometry/foundation/error_status.h"

class KxDbDatabase;
class KxDbObjectId;

/// What the database asks of the program around it. A host derives from this class; the class
/// itself holds the default answers.
class KxDbHostApplicationServices : public KxRxObject {
public:
    /// Decides which extensions are tried for a name that has none.
    enum FindFileHint {
        kDefault = 0,
        kFontFile = 1,
        kCompiledShapeFile = 2,
        kTrueTypeFontFile = 3,
        kEmbeddedImageFile = 4,
        kXRefDrawing = 5,
        kPatternFile = 6,
        kApplicationModule = 7,
    };

    KxDbHostApplicationServices();
    ~KxDbHostApplicationServices() override;

    /// Looks beside the database's drawing and on the search path. Answers eFilerError if there
    /// is no such file, and eBufferTooSmall if its path and a terminator exceed `capacity`.
    virtual Ozra::ErrorStatus findFile(char* result, int capacity, const char* name,
                                       KxDbDatabase* database = nullptr,
                                       FindFileHint hint = kDefault);
    /// Logs and prints the message and ends the process. If it returns, the library does so.
    virtual void fatalError(const char* format, va_list arguments);
    virtual void consoleMessage(const char* format, va_list arguments);
    virtual bool doFullCRCCheck();
    /// Answers the path's length. The buffer is written only if that is below `capacity`.
    virtual std::uint32_t getTempPath(std::uint32_t capacity, char* buffer);
    virtual void drawOleOwnerDrawItem(const KxDbObjectId& id, std::int32_t left, std::int32_t top,
                                      std::int32_t right, std::int32_t bottom, std::int32_t value);
    virtual bool getOleItemRect(const KxDbObjectId& id, void* item, double& left, double& top,
                                double& right, double& bottom);
    /// A second chance for a font or shape file that was not found.
    virtual bool locateOrReplaceFile(char* result, int capacity, const char* name,
                                     KxDbDatabase* database, FindFileHint hint);
    virtual void dxfinMessage(const char* format, va_list arguments);
    virtual const char* hostProductKey();
};

/// Installs the host's services, which stay the host's; null brings the default ones back.
KxDbHostApplicationServices* kxdbSetHostApplicationServices(KxDbHostApplicationServices* services);
KxDbHostApplicationServices* kxdbHostApplicationServices();
