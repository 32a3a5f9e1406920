// Draws a drawing into a plot file through the C interface alone, and checks the commands.
// Arguments: the template drawing, and the plot file to write.

#include <stdio.h>
#include <string.h>

#include "viewengine/include/tarvos.h"

// Returns a drawing that the caller must free, or NULL when the template cannot be loaded. The
// line's start is left as dwgEntDefault set it.
static DwgRecord* newDiagonal(const char* templateName) {
    DwgRecord* dwg = dwgNew(NULL, templateName, DWG_LOAD_ALL, 0);
    if (!dwg) return NULL;
    DwgEntRecord record;
    dwgEntDefault(&record, DWG_ENT_LINE);
    record.line.end = (Vec3){10, 10, 0};
    dwgEntAdd(dwg, DWG_ENTITY_SECTION, &record);
    dwgDrawingExtents(dwg);
    return dwg;
}

static int plot(DwgRecord* dwg, const char* fileName) {
    devHPGLLocal local;
    devHPGLLocalDefault(&local, devHPGLStandardPlotter(), DEV_COLOUR_COUNT - 1);
    local.window = (LongRect){0, 0, 1000, 1000};
    snprintf(local.fileName, sizeof local.fileName, "%s", fileName);
    DevRecord* dev = devHPGLNew(&local);
    MapRecord* map = mapNew3D(NULL, devGetMap(dev));
    ViewRecord* view = viewDwgNew(dwg, dev, map);

    // Drawing is tried only when the extents succeed, but the cleanup below runs either way.
    const int isDrawn = viewDwgExtents(view) == DWG_OK && viewDwgDraw(view) == DWG_OK;

    viewDwgFree(view);
    mapFree(map);
    // The status of freeing the device counts too, so a plot that fails only at its end is not
    // taken for a success.
    const int isClosed = devHPGLFree(dev) == DWG_OK;
    devHPGLLocalFree(&local);
    return isDrawn && isClosed;
}

static int holdsDiagonal(const char* fileName) {
    // One byte fewer than the buffer is read, so the text stays terminated; the commands must lie
    // within the first 1023 bytes.
    char text[1024] = "";
    FILE* file = fopen(fileName, "r");
    if (!file) return 0;
    const size_t length = fread(text, 1, sizeof text - 1, file);
    fclose(file);
    puts(text);
    return length > 0 && strncmp(text, "IN;", 3) == 0 && strstr(text, "PU;PA0,0;PD;PA1000,1000;");
}

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    dwgInit();
    DwgRecord* dwg = newDiagonal(argv[1]);
    // Each step runs only if the one before it succeeded. The exit status is 2 for wrong
    // arguments, 1 for a failed step and 0 for success.
    const int succeeded = dwg && plot(dwg, argv[2]) && holdsDiagonal(argv[2]);
    dwgFree(dwg);
    dwgTerm();
    return succeeded ? 0 : 1;
}
