/*
 * Makes one CQvAppServices object reachable everywhere: the constructor stores its address and the
 * destructor clears it, so QvApp may be called only between the two.
 */
#include "viewer/services/application_services.h"

#include <QWidget>
#include <utility>

#include "platform/system/paths.h"

namespace {

CQvAppServices* theApp = nullptr;

}  // namespace

CQvAppServices& QvApp() {
    return *theApp;
}

// Members are initialised in the order of their declaration, so m_szModuleDir has to be declared
// before m_szWorkDir, which copies it.
CQvAppServices::CQvAppServices()
    : m_szModuleDir(platform::programFolder() + '/'), m_szWorkDir(m_szModuleDir) {
    theApp = this;
    m_palette.CreateColorIndexPalette();
}

CQvAppServices::~CQvAppServices() {
    theApp = nullptr;
}

// Hands back the previous parent, so a caller can restore it afterwards.
QWidget* CQvAppServices::SetHandlerParent(QWidget* parent) {
    return std::exchange(m_pHandlerParent, parent);
}

// Keeps the final slash: "/a/b.dwg" gives "/a/". Without any slash, npos + 1 wraps to 0 and the
// folder becomes empty.
void CQvAppServices::SetWorkDirOf(const std::string& fullPath) {
    m_szWorkDir = fullPath.substr(0, fullPath.rfind('/') + 1);
}
