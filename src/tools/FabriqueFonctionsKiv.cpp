/*
 * Turns a command number into the interactive tool that carries it out. The EstCommande... and
 * EstOutilVue functions sort the numbers into families, Connait joins the families into one yes or
 * no, and Creer picks the class with a single switch. The two sides are written separately, so a
 * new tool needs both its number in a family (or in Connait itself) and a case in Creer. A single
 * shared factory object is handed out by GetFabriqueFonctionsKiv, and DoCmdSegment starts the
 * segment tools through the document.
 */
#include "tools/FabriqueFonctionsKiv.h"

#include <new>

#include "application/TKivDoc.h"
#include "tools/FoncChoixGreen.h"
#include "tools/FoncChoixProj.h"
#include "tools/FoncContourMovePt.h"
#include "tools/FoncCoup.h"
#include "tools/FoncCoupeContour1.h"
#include "tools/FoncCouperBloc.h"
#include "tools/FoncCrCercle.h"
#include "tools/FoncCrContour.h"
#include "tools/FoncCrCotation.h"
#include "tools/FoncCrContourRect.h"
#include "tools/FoncCrMultiFace.h"
#include "tools/FoncCrPntB.h"
#include "tools/FoncCreaSalle.h"
#include "tools/FoncCrTexte.h"
#include "tools/FoncCrBloc.h"
#include "tools/FoncCrOuv.h"
#include "tools/FoncCrSeg.h"
#include "tools/FoncCrSegCh.h"
#include "tools/FoncCrSegPerPar.h"
#include "tools/FoncCrSegTang.h"
#include "tools/FoncDefBoite.h"
#include "tools/FoncDefineGrid.h"
#include "tools/FoncDepTextCot.h"
#include "tools/FoncDeformerSeg.h"
#include "tools/FoncEffaceOuv.h"
#include "tools/FoncRaccord0.h"
#include "tools/FoncRaccordL.h"
#include "tools/FoncRaccordSeg.h"
#include "tools/FoncRaccordT.h"
#include "tools/FoncPers.h"
#include "tools/FoncPermuteAcc.h"
#include "tools/FoncPoseDrawing.h"
#include "tools/FonctionMoveClipAccessoire2D.h"
#include "tools/FoncPoseAcc.h"
#include "tools/FoncPoseHui.h"
#include "tools/FoncPipette.h"
#include "tools/FoncTrimT.h"
#include "tools/FoncZoom.h"
#include "tools/FoncBloc2Pt.h"
#include "tools/FoncDeformerBloc.h"
#include "tools/FoncDeformerBlocLasso.h"
#include "tools/FonctionT.h"
#include "tools/FoncManipulation.h"
#include "tools/FoncRotationChaine.h"
#include "tools/FoncSelect.h"

namespace {

// The idle tool: takes two clicks, marks them and does nothing else.
constexpr int16_t kCmdOutilRepos = 9998;

// Its action has nothing to do, so it answers that all went well (a refusal
// would say "the tool could not do that" at every second click) and starts
// the next pair of clicks afresh.
class OutilRepos : public FonctionT {
public:
    // The base is built without a number, so the tool records its own here.
    OutilRepos() { fCommande = kCmdOutilRepos; }
    int16_t Do() override {
        fNbClics = 0;
        return 0;
    }
};

}  // namespace

// 1209 is left out because Creer has no case for it; the other fifteen numbers from 1200 to 1215
// each have one.
bool EstCommandeSegment(int16_t c) { return c >= 1200 && c <= 1215 && c != 1209; }

// These two numbers form a family of their own although Creer serves them with FoncCrBloc;
// EstCommandeBloc answers false for them.
bool EstCommandeMur(int16_t c) { return c == 1000 || c == 1001; }

// The numbers are listed singly because they come from several ranges and have gaps: 1011 is
// absent, and 1002 is accepted by Connait directly, so this function answers false for it even
// though its tool works on blocks.
bool EstCommandeBloc(int16_t c) {
    switch (c) {
        case 1003: case 1004: case 1005: case 1006: case 1007: case 1008: case 1009: case 1010:
        case 1012: case 1013: case 1014: case 1015: case 1016: case 1017: case 1018: case 1019:
        case 1020: case 1021: case 1022: case 1023: case 1024:
        case 330: case 331: case 332: case 23008: case 23009:
        case 23000: case 23001: case 23002: case 23010:
            return true;
        default:
            return false;
    }
}

// The numbers 1103 to 1105 and 1108 to 1116 are not openings here and have no case in Creer
// either, which is why a plain range test from 1100 to 1122 would accept too much.
bool EstCommandeOuverture(int16_t c) {
    switch (c) {
        case 1100: case 1101: case 1102: case 1106: case 1107: case 1117:
        case 1118: case 1119: case 1120: case 1121: case 1122:
            return true;
        default:
            return false;
    }
}

// Three separate ranges, each without gaps. All their numbers have a case in Creer, so widening a
// range means adding cases there as well.
bool EstCommandeAccessoire(int16_t c) { return (c >= 1700 && c <= 1709) || (c >= 1750 && c <= 1758) || (c >= 2100 && c <= 2108); }

// 1401 lies between these numbers but is a contour command, and 1403 belongs to neither family.
bool EstCommandeTexte(int16_t c) { return c == 1400 || c == 1402 || c == 1404 || c == 1405; }

// 1609 is the one number between 1600 and 1621 that is missing, and 1401 is taken in from the
// range of the text commands.
bool EstCommandeContour(int16_t c) {
    switch (c) {
        case 1401: case 1600: case 1605: case 1606: case 1607: case 1608: case 1610: case 1611: case 1612:
        case 1617: case 1618: case 1619: case 1620: case 1621:
        case 1601: case 1602: case 1603: case 1604: case 1613: case 1614: case 1615: case 1616:
            return true;
        default:
            return false;
    }
}

// Nineteen numbers: 1500 to 1519 without 1513, for which Creer has no case.
bool EstCommandeCotation(int16_t c) { return c >= 1500 && c <= 1519 && c != 1513; }

// Some of these numbers are also started by the view commands: DoCmdPlan passes on 32204, 32207
// and 32219, and DoCmdOutilPers passes on 27000, 27012 and 27013. Removing one here makes Connait
// deny a tool that those functions still ask the document for.
bool EstOutilVue(int16_t c) {
    switch (c) {
        case 27000: case 27012: case 27013: case 31012: case 31014: case 31015: case 31016: case 31017:
        case 31044: case 32010: case 32011: case 32012: case 32014: case 32016: case 32018: case 32019:
        case 32204: case 32207: case 32208: case 32219: case 32239: case 32251: case 32305: case 31054: case 31055:
        case 31029: case 31036:
            return true;
        default:
            return false;
    }
}

bool EstCommandeSelection(int16_t c) { return c == 316 || c == 9996 || c == 9997; }

// Eighteen numbers remain once 11006, 11009 and 11011 are taken out, and Creer divides them among
// four classes.
bool EstCommandeManipulation(int16_t c) {
    return c >= 11000 && c <= 11020 && c != 11006 && c != 11009 && c != 11011;
}

// Tells whether a number has a tool without building one. The idle tool, 1002 and 1800 are named
// directly because no family function defined above includes them. A number accepted here without
// a case in Creer would be announced as known and then yield null.
bool FabriqueFonctionsKiv::Connait(int16_t c) const {
    return c == kCmdOutilRepos || c == 1002 || EstCommandeSegment(c) || EstCommandeMur(c) || EstCommandeOuverture(c) ||
           EstOutilVue(c) || EstCommandeTexte(c) || EstCommandeContour(c) || EstCommandeCotation(c) ||
           EstCommandeCercle(c) || EstCommandePntB(c) || c == 1800 ||
           EstCommandeBloc(c) || EstCommandeAccessoire(c) || EstCommandeSelection(c) ||
           EstCommandeManipulation(c);
}

// Returns a new tool, or null both for an unknown number and when memory runs out, so the caller
// must test the result. The factory keeps no pointer to what it makes; whoever receives the tool
// is responsible for it. Classes serving several numbers mostly receive c to tell them apart. The
// order of the cases has no effect, and the compiler rejects a number listed twice.
InterfaceFonction* FabriqueFonctionsKiv::Creer(int16_t c) {
    switch (c) {
        case kCmdOutilRepos: {
            return new (std::nothrow) OutilRepos;
        }
        case 316:
        case 9996:
        case 9997:
            return new (std::nothrow) FoncSelect(c);
        // The manipulation numbers do not follow their classes in order: 11000 makes a
        // FoncManipulation, 11001 a FoncManipulation3 and 11002 a FoncManipulation1. Look up each
        // number singly before moving or adding one.
        case 11000:
        case 11003:
        case 11005:
        case 11010:
        case 11016:
        case 11017:
        case 11019:
        case 11020:
            return new (std::nothrow) FoncManipulation(c);
        case 11002:
        case 11007:
        case 11008:
        case 11015:
            return new (std::nothrow) FoncManipulation1(c);
        case 11001:
        case 11004:
        case 11012:
        case 11013:
            return new (std::nothrow) FoncManipulation3(c);
        case 11014:
        case 11018:
            return new (std::nothrow) FoncRotationChaine(c);
        // Creating tools share this class across the two wall numbers, while 1002 just below gets
        // a class that takes no number.
        case 1000:
        case 1001:
            return new (std::nothrow) FoncCrBloc(c);
        case 1002:
            return new (std::nothrow) FoncReprendBloc;
        case 1004:
        case 1012:
            return new (std::nothrow) FoncBloc2Pt(c);
        case 1005:
            return new (std::nothrow) FoncBlocCentre(c);
        case 1020:
        case 1021:
        case 1022:
        case 1023:
            return new (std::nothrow) FoncBloc3Pt(c);
        case 1003:
        case 1024:
            return new (std::nothrow) FoncBloc4Pt(c);
        // 1014 and 1018 fall within this run of numbers but have classes of their own further
        // down, so the labels cannot be replaced by a range.
        case 1006:
        case 1007:
        case 1008:
        case 1009:
        case 1010:
        case 1013:
        case 1015:
        case 1016:
        case 1017:
        case 1019:
            return new (std::nothrow) FoncDeformerBloc(c);
        case 1018:
            return new (std::nothrow) FoncEdit3Z;
        // Two number series meet here: 330 and 23008 make the same class, as do 331 and 23009,
        // each instance being told which number it was built for. 332 has no partner in the 23000
        // series.
        case 330:
        case 23008:
            return new (std::nothrow) FoncRaccordL(c);
        case 331:
        case 23009:
            return new (std::nothrow) FoncRaccordT(c);
        case 332:
            return new (std::nothrow) FoncRaccord0(c);
        case 23000:
        case 23001:
        case 23002:
        case 23010:
            return new (std::nothrow) FoncCouperBloc(c);
        case 1014:
            return new (std::nothrow) FoncDeformerBlocLasso(c);
        case 31054:
        case 31055:
            return new (std::nothrow) FoncPipette(c);
        case 31029:
        case 31036:
            return new (std::nothrow) FoncDefineGrid(c);
        // 1200 and 1205 to 1208 share one class; the numbers 1201 to 1204 in between go to three
        // others, with 1202 and 1203 sharing theirs.
        case 1200:
        case 1205:
        case 1206:
        case 1207:
        case 1208:
            return new (std::nothrow) FoncCrSeg(c);
        case 1201:
            return new (std::nothrow) FoncCrSegCh(c);
        case 1202:
        case 1203:
            return new (std::nothrow) FoncCrSegPerPar(c);
        case 1204:
            return new (std::nothrow) FoncCrSegTang(c);
        case 1210:
        case 1211:
            return new (std::nothrow) FoncRaccordSeg(c);
        case 1212:
        case 1213:
        case 1214:
            return new (std::nothrow) FoncDeformerSeg(c);
        case 1215:
            return new (std::nothrow) FoncTrimT(c);
        case 1400:
        case 1404:
        case 1405:
            return new (std::nothrow) FoncCrTexte(c);
        case 1402:
            return new (std::nothrow) FoncRetournerTxt;
        // 1401 is built exactly like 1600 and 1605, apart from the number passed, despite its
        // place among the text commands.
        case 1401:
        case 1600:
        case 1605:
            return new (std::nothrow) FoncCrContour(c);
        case 1619:
            return new (std::nothrow) FoncCrContour2Seg(c);
        case 1606:
            return new (std::nothrow) FoncContourSurface;
        case 1607:
        case 1608:
        case 1617:
        case 1618:
            return new (std::nothrow) FoncCreaPiece(c);
        case 1610:
            return new (std::nothrow) FoncContourMovePt(c);
        case 1611:
            return new (std::nothrow) FoncContourAddPt(c);
        case 1612:
            return new (std::nothrow) FoncContourDelPt(c);
        case 1620:
            return new (std::nothrow) FoncCoupeContour1(c);
        case 1621:
            return new (std::nothrow) FoncCoupeContour2;
        case 1500:
            return new (std::nothrow) FoncCrCotation(c);
        // The automatic dimensions are split over two classes: 1512 goes to FoncCrCotAuto3
        // although its neighbour 1511 stays here, and 1518 follows 1512 while 1516 and 1517 stay.
        case 1501:
        case 1511:
        case 1516:
        case 1517:
            return new (std::nothrow) FoncCrCotAuto(c);
        case 1512:
        case 1518:
            return new (std::nothrow) FoncCrCotAuto3(c);
        case 1502:
        case 1503:
        case 1514:
            return new (std::nothrow) FoncCrCotChaine(c);
        case 1504:
        case 1505:
        case 1506:
        case 1507:
            return new (std::nothrow) FoncCrCotRadial(c);
        case 1508:
            return new (std::nothrow) FoncCrCotAngle;
        case 1509:
            return new (std::nothrow) FoncDepTextCot;
        case 1510:
            return new (std::nothrow) FoncCentreTextCot;
        case 1515:
            return new (std::nothrow) FoncSupSousCot;
        case 1519:
            return new (std::nothrow) FoncRetournerCot;
        case 1601:
        case 1602:
        case 1603:
        case 1604:
            return new (std::nothrow) FoncCrContourRect(c);
        case 1613:
        case 1614:
            return new (std::nothrow) FoncCrPolygone(c);
        case 1615:
        case 1616:
            return new (std::nothrow) FoncCrEllipse(c);
        case 1800:
            return new (std::nothrow) FoncCrMultiFace;
        // The fourteen numbers from 1300 to 1313 all have a case and are spread over five classes,
        // again not in numeric order: 1302, 1307, 1312 and 1313 go to FoncCrCercle.
        case 1300:
        case 1308:
            return new (std::nothrow) FoncCrCercle1Pt(c);
        case 1301:
        case 1303:
        case 1306:
        case 1311:
            return new (std::nothrow) FoncCrCercle2Pt(c);
        case 1304:
        case 1309:
            return new (std::nothrow) FoncCrCercleTang1(c);
        case 1305:
        case 1310:
            return new (std::nothrow) FoncCrCercleTang2(c);
        case 1302:
        case 1307:
        case 1312:
        case 1313:
            return new (std::nothrow) FoncCrCercle(c);
        // There is no case for 1906 or 1908, so these give null although their neighbours have
        // tools.
        case 1900:
        case 1901:
        case 1902:
        case 1903:
            return new (std::nothrow) FoncCrPntB(c);
        case 1904:
            return new (std::nothrow) FoncCrNPntB(c);
        case 1905:
            return new (std::nothrow) FoncCrDPntB(c);
        case 1907:
        case 1909:
            return new (std::nothrow) FoncCrNCerPntB(c);
        // 1100 and 1120 share a class and so do 1101, 1102 and 1122; the other six opening numbers
        // each have their own.
        case 1100:
        case 1120:
            return new (std::nothrow) FoncCrOuv(c);
        case 1119:
            return new (std::nothrow) FoncCrOuv2Pt;
        case 1118:
            return new (std::nothrow) FoncCrOuv4Pt;
        case 1121:
            return new (std::nothrow) FoncCrOuvHui;
        case 1117:
            return new (std::nothrow) FoncEffaceOuv(c);
        case 1107:
            return new (std::nothrow) FoncEditOuv;
        case 1106:
            return new (std::nothrow) FoncReprendOuv;
        case 1101:
        case 1102:
        case 1122:
            return new (std::nothrow) FoncDeformerOuv(c);
        case 1700:
            return new (std::nothrow) FoncPoseAcc;
        case 1701:
        case 1709:
            return new (std::nothrow) FoncPoseAccLigne(c);
        case 1702:
            return new (std::nothrow) FoncPoseAccPlan;
        case 1703:
            return new (std::nothrow) FoncPoseAcc2Pt;
        case 1704:
        case 1705:
            return new (std::nothrow) FoncPose1Acc3Pt(c);
        case 1706:
        case 1707:
            return new (std::nothrow) FoncPermuteAcc(c);
        case 1708:
            return new (std::nothrow) FoncOpenAcc;
        // Of the nine numbers from 1750 to 1758 only 1755 and 1756 share a class, so it is the
        // only one here that needs to be given the number.
        case 1750:
            return new (std::nothrow) FoncPoseHui;
        case 1751:
            return new (std::nothrow) FoncEffaceHui;
        case 1752:
            return new (std::nothrow) FoncReprendHui;
        case 1753:
            return new (std::nothrow) FoncEditHui;
        case 1754:
            return new (std::nothrow) FoncRotHui;
        case 1755:
        case 1756:
            return new (std::nothrow) FoncPermuteHui(c);
        case 1757:
            return new (std::nothrow) FoncOpenHui;
        case 1758:
            return new (std::nothrow) FoncRot2Hui;
        // One class for each number from 2100 to 2108, which is why none of them receives it.
        case 2106:
            return new (std::nothrow) FoncOpenAcc2D;
        case 2100:
            return new (std::nothrow) FoncPoseDrawing;
        case 2105:
            return new (std::nothrow) FoncPoseDrawingFit;
        case 2101:
            return new (std::nothrow) FonctionAddClipAccessoire2D;
        case 2102:
            return new (std::nothrow) FonctionMoveClipAccessoire2D;
        case 2103:
            return new (std::nothrow) FonctionFitToClipAccessoire2D;
        case 2104:
            return new (std::nothrow) FonctionMoveInClipAccessoire2D;
        case 2107:
            return new (std::nothrow) FonctionMoveCoteClipAcc2;
        case 2108:
            return new (std::nothrow) FonctionMoveCoinClipAcc2;
        // The conversion to unsigned keeps the value, since these numbers are positive.
        case 27000:
        case 27012:
            return new (std::nothrow) FoncPers(uint32_t(c));
        case 27013:
            return new (std::nothrow) FoncAxo(uint32_t(c));
        case 31012:
            return new (std::nothrow) FoncZoom;
        // These four tools differ in the second argument as well as in the number: 31014 passes 0,
        // 31015 passes 5, 31016 passes 2 and 31017 passes 1. It does not grow with the number, so
        // it cannot be worked out from c.
        case 31014:
            return new (std::nothrow) FoncZoomP(c, 0);
        case 31015:
            return new (std::nothrow) FoncZoomP(c, 5);
        case 31016:
            return new (std::nothrow) FoncZoomP(c, 2);
        case 31017:
            return new (std::nothrow) FoncZoomP(c, 1);
        case 31044:
            return new (std::nothrow) FoncZoomD;
        case 32010:
        case 32011:
        case 32016:
        case 32019:
            return new (std::nothrow) FoncChoixGreen(c);
        case 32012:
            return new (std::nothrow) FoncChoixGreenPer(c);
        case 32014:
            return new (std::nothrow) FoncGreen3Pt(c);
        case 32018:
            return new (std::nothrow) FoncChoixSensGreen(c);
        case 32239:
        case 32251:
            return new (std::nothrow) FoncChoixGreenH(c);
        // Both numbers build the same object and the constructor is not told which was asked for.
        // DoCmdPlan gives the number to CreerFonction as a third argument as well.
        case 32204:
        case 32207:
            return new (std::nothrow) FoncCoup;
        case 32208:
            return new (std::nothrow) FoncDefBoite;
        case 32219:
            return new (std::nothrow) FoncChoixProj(c);
        case 32305:
            return new (std::nothrow) FoncCadrerPrint;
        // Null here means the number is not a tool of this factory, for example 1209 or 1609.
        default:
            return nullptr;
    }
}

// A negative number is looked up as 0. Converted directly, -1 would become 4294967295, a large
// number unrelated to any command.
const char* FabriqueFonctionsKiv::GetTexte(int32_t commande, int32_t etape) {
    return Fonction::GetTexte(commande < 0 ? 0u : uint32_t(commande), etape);
}

// The object is built on the first call and then shared by all callers; the language guarantees
// that this happens once even if two threads arrive together. The reference stays valid until the
// program shuts down its static objects.
FabriqueFonctionsKiv& GetFabriqueFonctionsKiv() {
    static FabriqueFonctionsKiv fabrique;
    return fabrique;
}

// Numbers outside the segment family, 1209 included, answer kPasPourMoi before the document is
// touched, so the caller can offer them elsewhere. For the rest the result of CreerFonction is
// returned unchanged.
int16_t DoCmdSegment(TKivDoc& doc, int16_t commande) {
    if (!EstCommandeSegment(commande)) return TKivDoc::kPasPourMoi;
    return doc.CreerFonction(commande, commande);
}
