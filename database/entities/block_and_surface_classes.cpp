#include "database/entities/block_and_surface_classes.h"

#include "database/include/face.h"
#include "database/include/minsert_block.h"
#include "database/include/mline.h"
#include "database/include/ole_frame.h"
#include "database/include/polyface_mesh.h"
#include "database/include/polygon_mesh.h"
#include "database/include/solid.h"
#include "database/include/trace.h"
#include "database/include/viewport.h"

void kxdbRegisterBlockAndSurfaceClasses() {
    kxrxRegisterClasses<KxDbBlockReference, KxDbMInsertBlock, KxDbViewport>();
    kxrxRegisterClasses<KxDbFrame, KxDbOleFrame, KxDbOle2Frame>();
    kxrxRegisterClasses<KxDbTrace, KxDbSolid, KxDbFace>();
    kxrxRegisterClasses<KxDbPolyFaceMesh, KxDbPolyFaceMeshVertex, KxDbFaceRecord>();
    kxrxRegisterClasses<KxDbPolygonMesh, KxDbPolygonMeshVertex, KxDbMline>();
}
