/*
 * Declares the numbered C exports with the function types of the entries in KxModeler, so each
 * pairing of a number with an entry stands in one place. The definitions in the source files carry
 * only the number. A definition is checked against its entry only where this header is visible in
 * the same translation unit. The check covers the type and nothing more: two exports of equal type
 * could change places and still compile, so a number must be matched to its entry with care.
 */
#pragma once

// The exports that the database binds, declared by the entries it calls them through: an export
// defined with another type does not compile, since C functions cannot overload.

#include <type_traits>

#include "database/solids/modeler/entries.h"

namespace modeler {

// The entry is passed by reference, so it must be an object with static storage. decltype then
// gives a const reference, and both the reference and the const have to be stripped before the
// nested Function can be named. Function must be a plain function type: with a pointer type, each
// line below would declare a variable instead of a function.
template <const auto& kEntry>
using ExportOf = typename std::remove_cvref_t<decltype(kEntry)>::Function;

}  // namespace modeler

extern "C" {

modeler::ExportOf<KxModeler::getDeleteBulletins> Func_001;
modeler::ExportOf<KxModeler::setDeleteBulletins> Func_002;
// A null handle counts as success. So does any handle while the host is quitting, and then nothing
// is deleted.
modeler::ExportOf<KxModeler::deleteEntity> Func_003;
modeler::ExportOf<KxModeler::deleteBulletins> Func_004;
modeler::ExportOf<KxModeler::stop> Func_005;
modeler::ExportOf<KxModeler::queryState> Func_006;
modeler::ExportOf<KxModeler::start> Func_007;
// Takes any entity, not just a body, and sets the area to 0 on failure.
modeler::ExportOf<KxModeler::bodyArea> Func_008;
modeler::ExportOf<KxModeler::isSolid> Func_009;
modeler::ExportOf<KxModeler::resolution> Func_012;
modeler::ExportOf<KxModeler::isRegion> Func_020;
// A handle that is no body is left alone and reported as success, like an identity matrix. A
// matrix whose columns differ in length is refused.
modeler::ExportOf<KxModeler::transform> Func_023;
modeler::ExportOf<KxModeler::regionPlane> Func_028;
modeler::ExportOf<KxModeler::isBody> Func_031;
// The text flag makes no difference for files: they are written and read back as text either way.
// The stream pair further down does heed it.
modeler::ExportOf<KxModeler::saveFile> Func_032;
modeler::ExportOf<KxModeler::setColor> Func_034;
modeler::ExportOf<KxModeler::restoreFile> Func_035;
// Reports success even if the kernel refuses the body, so the status says nothing about the
// outcome.
modeler::ExportOf<KxModeler::makeTwoDimensional> Func_040;
// Adds the lengths of the wires and of the face edges, so a body with only one of the two is still
// measured.
modeler::ExportOf<KxModeler::regionPerimeter> Func_041;
modeler::ExportOf<KxModeler::intersectLine> Func_043;
modeler::ExportOf<KxModeler::copyEntity> Func_047;
modeler::ExportOf<KxModeler::elevateOrder> Func_055;
modeler::ExportOf<KxModeler::controlPointCount> Func_056;
modeler::ExportOf<KxModeler::controlPoint> Func_057;
modeler::ExportOf<KxModeler::setControlPoint> Func_058;
modeler::ExportOf<KxModeler::fitPointCount> Func_059;
modeler::ExportOf<KxModeler::fitPoint> Func_060;
modeler::ExportOf<KxModeler::fitTolerance> Func_061;
modeler::ExportOf<KxModeler::reinterpolate> Func_062;
modeler::ExportOf<KxModeler::setFitTolerance> Func_063;
modeler::ExportOf<KxModeler::fitTangents> Func_064;
modeler::ExportOf<KxModeler::setFitTangents> Func_065;
modeler::ExportOf<KxModeler::hasFitData> Func_066;
modeler::ExportOf<KxModeler::fitData> Func_067;
// Save and restore must be given the same flag, since it chooses between two different forms of
// the data and the reader does not detect which one it gets.
modeler::ExportOf<KxModeler::saveStream> Func_069;
modeler::ExportOf<KxModeler::restoreStream> Func_070;
modeler::ExportOf<KxModeler::newCache> Func_073;
modeler::ExportOf<KxModeler::copyCache> Func_074;
modeler::ExportOf<KxModeler::deleteCache> Func_075;
modeler::ExportOf<KxModeler::readCache> Func_076;
modeler::ExportOf<KxModeler::writeCache> Func_077;
modeler::ExportOf<KxModeler::setCacheColor> Func_078;
modeler::ExportOf<KxModeler::emptyCache> Func_079;
modeler::ExportOf<KxModeler::newMap> Func_081;
modeler::ExportOf<KxModeler::copyMap> Func_082;
modeler::ExportOf<KxModeler::deleteMap> Func_083;
modeler::ExportOf<KxModeler::emptyMap> Func_084;
modeler::ExportOf<KxModeler::subentIdOf> Func_085;
modeler::ExportOf<KxModeler::subentOf> Func_086;
modeler::ExportOf<KxModeler::updateMarker> Func_087;
modeler::ExportOf<KxModeler::subentIdOfMarker> Func_088;
modeler::ExportOf<KxModeler::transformCache> Func_089;
modeler::ExportOf<KxModeler::removeColors> Func_090;
// Gives new bodies that are separate from the one passed in. After a failure the list is empty.
modeler::ExportOf<KxModeler::explode> Func_091;
modeler::ExportOf<KxModeler::toComposite> Func_092;
modeler::ExportOf<KxModeler::isUnowned> Func_094;
modeler::ExportOf<KxModeler::closestPoint> Func_095;
modeler::ExportOf<KxModeler::hasColors> Func_097;
// The extents are left unchanged on failure.
modeler::ExportOf<KxModeler::extents> Func_098;
modeler::ExportOf<KxModeler::getColor> Func_099;
modeler::ExportOf<KxModeler::draw> Func_100;
modeler::ExportOf<KxModeler::drawSilhouette> Func_101;
modeler::ExportOf<KxModeler::facesOfEdge> Func_102;
modeler::ExportOf<KxModeler::edgesOfFace> Func_103;
modeler::ExportOf<KxModeler::bodyFromFace> Func_127;
modeler::ExportOf<KxModeler::isFace> Func_128;
modeler::ExportOf<KxModeler::ellipseDefinition> Func_135;
modeler::ExportOf<KxModeler::radiusRatio> Func_137;
modeler::ExportOf<KxModeler::setRadiusRatio> Func_138;
modeler::ExportOf<KxModeler::setEllipseParams> Func_139;
modeler::ExportOf<KxModeler::newFittedSpline> Func_140;
modeler::ExportOf<KxModeler::purgeFitData> Func_141;
modeler::ExportOf<KxModeler::updateFitData> Func_142;
modeler::ExportOf<KxModeler::curveParams> Func_143;
modeler::ExportOf<KxModeler::trimSpline> Func_144;
modeler::ExportOf<KxModeler::splineDefinition> Func_146;
modeler::ExportOf<KxModeler::newSpline> Func_147;
modeler::ExportOf<KxModeler::newEllipticSpline> Func_148;
modeler::ExportOf<KxModeler::setWeight> Func_149;
modeler::ExportOf<KxModeler::insertKnot> Func_150;
modeler::ExportOf<KxModeler::joinSplines> Func_151;
modeler::ExportOf<KxModeler::isPeriodic> Func_152;
modeler::ExportOf<KxModeler::order> Func_154;
modeler::ExportOf<KxModeler::weight> Func_157;
modeler::ExportOf<KxModeler::intersectArc> Func_158;
modeler::ExportOf<KxModeler::closestApproach> Func_161;
modeler::ExportOf<KxModeler::curveBounds> Func_162;
modeler::ExportOf<KxModeler::splineOfWire> Func_163;
modeler::ExportOf<KxModeler::intersectCurves> Func_164;
modeler::ExportOf<KxModeler::wireOfSpline> Func_166;
modeler::ExportOf<KxModeler::ellipseData> Func_167;
modeler::ExportOf<KxModeler::arcData> Func_168;
modeler::ExportOf<KxModeler::evaluate> Func_170;
modeler::ExportOf<KxModeler::minorAxis> Func_171;
modeler::ExportOf<KxModeler::newEllipse> Func_172;
modeler::ExportOf<KxModeler::isCircularArc> Func_174;
modeler::ExportOf<KxModeler::isSpline> Func_175;
modeler::ExportOf<KxModeler::isEllipse> Func_176;
modeler::ExportOf<KxModeler::isLinear> Func_177;
modeler::ExportOf<KxModeler::circleData> Func_178;
modeler::ExportOf<KxModeler::isCircle> Func_179;
modeler::ExportOf<KxModeler::lineData> Func_180;
modeler::ExportOf<KxModeler::offsetCurve> Func_181;
modeler::ExportOf<KxModeler::paramAtDistance> Func_182;
modeler::ExportOf<KxModeler::curveLength> Func_183;
modeler::ExportOf<KxModeler::curveArea> Func_184;
modeler::ExportOf<KxModeler::registerPrint> Func_187;
modeler::ExportOf<KxModeler::registerFatal> Func_188;
modeler::ExportOf<KxModeler::registerUserBreak> Func_189;
modeler::ExportOf<KxModeler::registerTempName> Func_190;
modeler::ExportOf<KxModeler::registerSaveBodies> Func_191;
modeler::ExportOf<KxModeler::registerRestoreBodies> Func_192;
modeler::ExportOf<KxModeler::registerVariables> Func_193;
modeler::ExportOf<KxModeler::normalizeRadiusRatio> Func_194;
modeler::ExportOf<KxModeler::makeComposite> Func_201;
modeler::ExportOf<KxModeler::regionBoundary> Func_202;
modeler::ExportOf<KxModeler::setSaveVersion> Func_204;
modeler::ExportOf<KxModeler::acceptsSaveVersion> Func_205;
}
