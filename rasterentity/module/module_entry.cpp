// The module protocol through which the database's dynamic linker starts and unloads the raster
// image classes.

#include "database/include/dynamic_linker.h"
#include "database/include/library.h"
#include "database/include/rx_class.h"
#include "database/include/rx_dictionary.h"
#include "database/include/rx_service.h"
#include "rasterentity/imaging/raster_library_binding.h"
#include "rasterentity/imaging/std_imaging_services.h"
#include "rasterentity/include/raster_image.h"
#include "rasterentity/include/raster_image_def.h"
#include "rasterentity/include/raster_image_def_reactor.h"
#include "rasterentity/include/raster_names.h"
#include "rasterentity/include/raster_variables.h"
#include "rasterentity/module/image_dictionary_transfer.h"

namespace {

constexpr const char* kDynamicLinkerKey = "DynamicLinker";
constexpr const char* kEditorKey = "KxEditor";
constexpr const char* kServiceDictionaryKey = "ServiceDictionary";

ImageDictInsertReactor g_insertReactor;

/// The registry entry of that key, when it is of the class asked for.
template <class T>
T* registryEntry(const char* key) {
    return T::cast(kxrxSysRegistry()->at(key));
}

void registerClasses() {
    KxDbRasterVariables::rxInit();
    KxDbRasterImage::rxInit();
    KxDbRasterImageDef::rxInit();
    KxDbRasterImageDefReactor::rxInit();
    KxDbRasterImageDefTransReactor::rxInit();
    KxDbRasterImageDefFileAccessReactor::rxInit();
    kxrxBuildClassHierarchy();
}

void unregisterClasses() {
    deleteKxRxClass(KxDbRasterImage::desc());
    deleteKxRxClass(KxDbRasterImageDef::desc());
    deleteKxRxClass(KxDbRasterVariables::desc());
    deleteKxRxClass(KxDbRasterImageDefReactor::desc());
    deleteKxRxClass(KxDbRasterImageDefTransReactor::desc());
    deleteKxRxClass(KxDbRasterImageDefFileAccessReactor::desc());
}

void createImagingServices() {
    bindRasterLibrary();
    RasterImageDefImp::setImagingServices(new StdImagingServices);
}

void destroyImagingServices() {
    delete RasterImageDefImp::getImagingServices();
    RasterImageDefImp::setImagingServices(nullptr);
}

void start(void* applicationId) {
    if (KxRxDynamicLinker* linker = registryEntry<KxRxDynamicLinker>(kDynamicLinkerKey))
        linker->unlockApplication(applicationId);
    kxrxRegisterService(kRasterAppName);
    createImagingServices();
    registerClasses();
    RasterImageDefImp::getImagingServices()->start();
    if (KxEditor* editor = registryEntry<KxEditor>(kEditorKey))
        editor->addReactor(&g_insertReactor);
}

void prepareUnload() {
    unregisterClasses();
    if (KxRxDictionary* services = registryEntry<KxRxDictionary>(kServiceDictionaryKey))
        delete services->remove(kRasterAppName);
    destroyImagingServices();
    if (KxEditor* editor = registryEntry<KxEditor>(kEditorKey))
        editor->removeReactor(&g_insertReactor);
}

}  // namespace

std::uint32_t kxrxGetApiVersion() {
    const int level = kxdbIsFullAcis();
    if (level == kNoModeling || level == kLightModeling) return KxRx::apiVersion(level);
    return KxRx::apiVersion(kFullModeling);
}

void _SetkxrxPtp(void*) {
    bindRasterLibrary();
}

KxRx::AppRetCode kxrxEntryPoint(KxRx::AppMsgCode message, void* applicationId) {
    if (message == KxRx::kInitAppMsg) start(applicationId);
    if (message == KxRx::kUnloadAppMsg) prepareUnload();
    return KxRx::kRetOK;
}
