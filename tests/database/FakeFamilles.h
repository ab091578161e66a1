// Element kinds standing for the drafting and building kinds the families,
// the replay element and the explosion visitors work on (segments, circles,
// texts, walls, openings, face meshes), the services that reach them, a
// recording drawing context and a fixture holding a document database with
// them all registered.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "database/DessinBDD.h"
#include "database/DessinEnregistreur.h"
#include "database/Element3D.h"
#include "database/FakeElements.h"
#include "database/Groupe.h"
#include "database/ProcAction.h"
#include "database/ServicesElements.h"

namespace visittest {

using kiv::database::test::DessinEnregistreur;

// A segment (type 3): explodes into one segment; numbered points 0 and 1.
class SegF : public ElementTE {
public:
    // Both sizes come from the concrete class, the same sizeof that EnregistrerFakes hands to the
    // factory, so a field added to the class updates both at once.
    SegF() { taille = tailleMax = sizeof(SegF); }
    int32_t GetType() override { return ElemType::kSegment3; }
    // The answer of the visitor is returned unchanged, so a visitor that refuses the segment is
    // heard by whoever started the explosion.
    int16_t DoExplosion(ProcAction& a) override { return a.ActionSeg(p1, p2); }
    int16_t GetPt(XPoint3* out, uint32_t n) override {
        // The index is unsigned, so this one test also refuses a negative number converted by the
        // caller. On refusal *out keeps its old value.
        if (n > 1) return -1;
        *out = n == 0 ? p1 : p2;
        return 0;
    }
    // Draws nothing and never touches the context: it only counts the call and keeps the colour
    // the element answers at that moment, for a test to read afterwards.
    void Trace(TDessin*) override {
        ++traces;
        couleurTrace = GetCouleur(0);
    }
    // Measured to p1 alone, not to the nearest point of the segment. With ends (0,0,0) and
    // (10,0,0), the point (5,0,0) answers 5 although it lies on the segment.
    double DistPtElem(XPoint3* p) override { return (*p - p1).Norme(); }
    int16_t CalculEncombrement() override {
        // Both corners start on a real end and p2 then widens them, so the ends may come in any
        // order: (10,0,0) and (0,5,0) give the box (0,0,0) to (10,5,0).
        XPoint3 lo = p1, hi = p1;
        p2.MAJLasso(lo, hi);
        SetEncombrement(&lo, &hi);
        return 1;
    }
    XPoint3 p1;
    XPoint3 p2;
    int traces = 0;
    uint32_t couleurTrace = 0;
};

// A circle or arc (type 10).
class CercleF : public ElementTEB {
public:
    CercleF() { taille = tailleMax = sizeof(CercleF); }
    int32_t GetType() override { return ElemType::kCercle; }
    int16_t DoExplosion(ProcAction& a) override {
        // The two calls take the points in different orders: the full circle has the intermediate
        // point second, the arc has it last. All three are XPoint3, so a swap would still compile.
        return Is(ElemFlag::kPleinCercle) ? a.ActionCer(dep, inter, fin) : a.ActionArc(dep, fin, inter);
    }
    XPoint3 dep;
    XPoint3 fin;
    XPoint3 inter;
};

// A text (type 0x1000000D).
class TexteF : public ElementTx {
public:
    TexteF() { taille = tailleMax = sizeof(TexteF); }
    int32_t GetType() override { return ElemType::kTexte; }
    // The style is not handed to the visitor; it is read separately through IndexStyleTexte.
    int16_t DoExplosion(ProcAction& a) override { return a.ActionTxt(origine, h, w, 1.0, 1.0, texte); }
    XPoint3 origine;
    XVecteur3 h;
    XVecteur3 w;
    uint32_t style = 0;
    // SetTexte cuts longer strings to 31 characters and the closing zero.
    char texte[32] = {};
};

// A wall (type 1) or an opening (type 6): hidden edges and faces, and
// the edits asked of it.
class BlocF : public Element3D {
public:
    BlocF() { taille = tailleMax = sizeof(BlocF); }
    // The type follows a field, not the class. EnregistrerFakes registers this class under kBloc
    // only, so an opening is built as a wall and must have `ouverture` set, best in the rule given
    // to Nouveau, which runs before the element is added.
    int32_t GetType() override { return ouverture ? ElemType::kOuv : ElemType::kBloc; }
    // Masks pile up here and no service clears them, so a test that replays a junction on the same
    // wall must reset the field itself.
    uint32_t aretesCachees = 0;
    uint32_t facesCachees = 0;  // bit f: face f hidden
    bool ouverture = false;
    double largeur = 100.0;
    // Counts the successful trims of this wall; a refused intersection leaves it alone.
    int trims = 0;
    // Holds the latest edit only, each one overwriting the one before; ServicesElementsF::appels
    // keeps the whole sequence.
    char derniereEdition[64] = {};
};

// A face mesh (type 0x10000004) standing for one face of its father wall.
class MultiFaceF : public Element3D {
public:
    MultiFaceF() { taille = tailleMax = sizeof(MultiFaceF); }
    int32_t GetType() override { return ElemType::kMultiFace; }
    int16_t typeMF = 0;
};

// A family head that explodes a little of everything.
class MixteF : public ElementTE {
public:
    static constexpr int32_t kType = 0x7E10;
    MixteF() { taille = tailleMax = sizeof(MixteF); }
    int32_t GetType() override { return kType; }
    // Sends a fixed sequence, pen first, then shapes and text. The answers of the visitor are
    // ignored and 0 is returned, so a refusal does not stop the rest. The arc is the half circle
    // of radius 10 about the origin through (0,10,0); the circle has radius 1.
    int16_t DoExplosion(ProcAction& a) override {
        a.ActionPlume(1, 2, 0x123456, 3);
        a.ActionSeg(XPoint3(0, 0, 0), XPoint3(10, 0, 0));
        a.ActionArc(XPoint3(10, 0, 0), XPoint3(-10, 0, 0), XPoint3(0, 10, 0));
        a.ActionCer(XPoint3(1, 0, 0), XPoint3(0, 1, 0), XPoint3(-1, 0, 0));
        a.ActionPnt(XPoint3(5, 5, 5));
        a.ActionFac3(XPoint3(), XPoint3(), XPoint3());
        a.ActionTxt(XPoint3(1, 1, 0), XVecteur3(0, 10, 0), XVecteur3(10, 0, 0), 1, 1, "abc");
        return 0;
    }
};

// Carries out the element services by writing straight into the fields of the fakes. The public
// fields are switches a test sets beforehand to choose an answer or a failure, and `appels` lists
// the hiding, showing and editing calls in order. Trims, point access and text changes are not
// logged there; a test reads their effect on the elements.
class ServicesElementsF : public kiv::database::ServicesElements {
public:
    std::vector<std::string> appels;
    // Shared by both wall intersections; false makes them fail before they change anything.
    bool trimOK = true;
    std::vector<double> intersections;  // answered by FInterDroite
    int32_t interCode = 0;               // negative: FInterDroite fails
    bool texteOK = true;
    uint32_t styleIndex = 0;
    int32_t visibles = -1;  // PartVisible: -1 whole segment, else that many halves

    // An unchecked cast: the element must really be a BlocF. Callers have to test the type first,
    // since a segment passed here would be read as a wall.
    static BlocF* B(ElemBase* e) { return static_cast<BlocF*>(e); }
    // An entry is the identifier, a space and the text: hiding mask 0xF on element 3 gives "3
    // aretes 15", with the mask in decimal.
    void Note(ElemBase* e, const std::string& s) {
        appels.push_back(std::to_string(e != nullptr ? e->GetID() : 0) + " " + s);
    }

    void VisibiliteOFF(ElemBase* b, uint32_t m) override {
        // Added to what is already hidden: 0xF followed by 0xF00 leaves 0xF0F.
        B(b)->aretesCachees |= m;
        Note(b, "aretes " + std::to_string(m));
    }
    void VisibiliteFaceOFF(ElemBase* b, int16_t f) override {
        // Shifting by a negative count or by 32 and more is undefined in C++, hence the range
        // test. A face outside it changes no bit but is still logged.
        if (f >= 0 && f < 32) B(b)->facesCachees |= 1u << f;
        Note(b, "faceoff " + std::to_string(f));
    }
    void VisibiliteFaceON(ElemBase* b, int16_t f) override {
        // Clears the one bit and leaves the other faces as they were: face 1 shown on 0xFF leaves
        // 0xFD.
        if (f >= 0 && f < 32) B(b)->facesCachees &= ~(1u << f);
        Note(b, "faceon " + std::to_string(f));
    }
    // Only the first wall is counted as trimmed; the second wall and both face numbers are
    // ignored.
    bool IntersectionBlocT(ElemBase* p, ElemBase*, int16_t, int16_t) override {
        if (trimOK) ++B(p)->trims;
        return trimOK;
    }
    // Trims both walls and moves each face number up by one through its pointer, so faces 1 and 2
    // come back as 2 and 3. This lets a test see whether the caller goes on with the returned
    // numbers. On failure the numbers stay untouched.
    bool IntersectionBlocL(ElemBase* p, ElemBase* m, int16_t* f1, int16_t* f2) override {
        if (!trimOK) return false;
        ++B(p)->trims;
        ++B(m)->trims;
        *f1 = static_cast<int16_t>(*f1 + 1);
        *f2 = static_cast<int16_t>(*f2 + 1);
        return true;
    }
    int32_t FInterDroite(ElemBase*, const XPoint3&, const XPoint3&, double* d, int32_t max) override {
        // A failure code is returned before d is written; zero or a positive code has no effect.
        if (interCode < 0) return interCode;
        // Capped by max so that d is never overrun; values beyond the cap are dropped without
        // notice.
        int32_t n = std::min<int32_t>(max, int32_t(intersections.size()));
        for (int32_t i = 0; i < n; ++i) d[i] = intersections[size_t(i)];
        return n;
    }
    // Common end of the editing services: keeps the text on the wall, cut to 63 characters, logs
    // it in full and answers 0. No geometry changes.
    int16_t Edition(ElemBase* b, const std::string& s) {
        std::snprintf(B(b)->derniereEdition, sizeof B(b)->derniereEdition, "%s", s.c_str());
        Note(b, s);
        return 0;
    }
    static std::string F(double x) {
        char t[32];
        // %g keeps six significant digits and drops trailing zeros: 100.0 is written "100" and
        // 1234567 becomes "1.23457e+06". Expected strings must follow this form.
        std::snprintf(t, sizeof t, "%g", x);
        return t;
    }
    int16_t Elargir(ElemBase* b, const XPoint3& p, double v, int16_t f, unsigned char s) override {
        // Of the point only x is written, so a wrong y or z goes unseen. The unsigned char is
        // printed as a number, not as a character.
        return Edition(b, "Elargir " + F(p.x) + " " + F(v) + " " + std::to_string(f) + " " + std::to_string(s));
    }
    int16_t ForceLargeur(ElemBase* b, double l, int16_t f) override {
        return Edition(b, "ForceLargeur " + F(l) + " " + std::to_string(f));
    }
    int16_t ForceLargeurSym(ElemBase* b, double l, int16_t f) override {
        return Edition(b, "ForceLargeurSym " + F(l) + " " + std::to_string(f));
    }
    int16_t ChangeCoin(ElemBase* b, const XPoint3& p, int16_t c) override {
        return Edition(b, "ChangeCoin " + F(p.x) + " " + std::to_string(c));
    }
    int16_t RotFace(ElemBase* b, const XPoint3& p, int16_t n1, int16_t n2) override {
        // The two overloads log different names, RotFaceP for the point and RotFaceA for the
        // angle, so a test can tell which one was called.
        return Edition(b, "RotFaceP " + F(p.x) + " " + std::to_string(n1) + " " + std::to_string(n2));
    }
    int16_t RotFace(ElemBase* b, double a, int16_t n1, int16_t n2) override {
        return Edition(b, "RotFaceA " + F(a) + " " + std::to_string(n1) + " " + std::to_string(n2));
    }
    int16_t ForceFaceAng(ElemBase* b, double a, int16_t n1, int16_t n2, unsigned char s) override {
        return Edition(b, "ForceFaceAng " + F(a) + " " + std::to_string(n1) + " " + std::to_string(n2) + " " +
                              std::to_string(s));
    }
    int16_t Dep4Faces(ElemBase* b, const XPoint3& p1, const XPoint3& p2) override {
        return Edition(b, "Dep4Faces " + F(p1.x) + " " + F(p2.x));
    }
    int16_t GetTypeMF(ElemBase* m) override { return static_cast<MultiFaceF*>(m)->typeMF; }
    bool GetExtremites(ElemBase* s, XPoint3& a, XPoint3& b) override {
        // Tested before the cast, so other kinds answer false and leave a and b unchanged.
        // SetExtremites makes no such test and must be given a SegF.
        if (s->GetType() != ElemType::kSegment3) return false;
        a = static_cast<SegF*>(s)->p1;
        b = static_cast<SegF*>(s)->p2;
        return true;
    }
    void SetExtremites(ElemBase* s, const XPoint3& a, const XPoint3& b) override {
        static_cast<SegF*>(s)->p1 = a;
        static_cast<SegF*>(s)->p2 = b;
    }
    // The outputs are start, end, then intermediate point, as in the arc call and not as in the
    // full circle call. The element must be a CercleF, as no type is tested.
    bool GetPointsCercle(ElemBase* c, XPoint3& d, XPoint3& f, XPoint3& i) override {
        auto* k = static_cast<CercleF*>(c);
        d = k->dep;
        f = k->fin;
        i = k->inter;
        return true;
    }
    void SetPointsCercle(ElemBase* c, const XPoint3& d, const XPoint3& f, const XPoint3& i) override {
        auto* k = static_cast<CercleF*>(c);
        k->dep = d;
        k->fin = f;
        k->inter = i;
    }
    int16_t SetTexte(ElemBase* t, const char* s, const XPoint3& o, const XVecteur3& h, const XVecteur3& w,
                     uint32_t style) override {
        // Refuses before the first write, so the text element keeps its former content.
        if (!texteOK) return -1;
        auto* x = static_cast<TexteF*>(t);
        std::snprintf(x->texte, sizeof x->texte, "%s", s);
        x->origine = o;
        x->h = h;
        x->w = w;
        x->style = style;
        return 0;
    }
    // Neither reads nor stores the style: the test chooses the index beforehand.
    uint32_t AjouterStyleTexte(BaseDD*, StyleTexte&) override { return styleIndex; }
    uint32_t IndexStyleTexte(ElemBase* source) override {
        // Any other kind answers 77, which cannot be confused with the 0 a fresh TexteF carries.
        return source->GetType() == ElemType::kTexte ? static_cast<TexteF*>(source)->style : 77;
    }
    int32_t PartVisible(EqListe*, const XPoint3& a, const XPoint3& b, XPoint3* d, XPoint3* f,
                        int32_t max) override {
        // The whole segment is written as one part without looking at max, so d and f need room
        // for at least one point.
        if (visibles < 0) {
            d[0] = a;
            f[0] = b;
            return 1;
        }
        // The segment is cut into n equal slices and the first half of each is visible. With
        // visibles at 2, a segment from 0 to 100 gives 0 to 25 and 50 to 75. Zero gives no part,
        // and the loop that divides by n does not run.
        int32_t n = std::min(visibles, max);
        for (int32_t i = 0; i < n; ++i) {
            // The conversion to double is needed: i / n in integers would be 0 for each slice and
            // all parts would start at a.
            d[i] = a + (b - a) * (double(i) / n);
            f[i] = a + (b - a) * ((i + 0.5) / n);
        }
        return n;
    }
};

class ServicesTraceF : public kiv::database::HeadlessServicesTrace {
public:
    uint32_t CouleurSelection() override { return 0xFF00FF; }
    bool BoiteSelection() override { return boite; }
    // The document is only compared with null, never read, which is what allows Doc() to hand out
    // a pointer that is no real document.
    TDessin* GetDessin(TKivDoc* d) override { return d != nullptr ? dessin : nullptr; }
    bool boite = false;
    // Not owned; SetUp points it at the recorder held by the fixture.
    TDessin* dessin = nullptr;
};

// Remembers the boxes drawn.
class ServicesBDDF : public dbtest::ServicesTest {
public:
    // Keeps the two corners as text, such as "(0,0,0) (10,5,0)", and ignores the context, so boxes
    // do not show up among the calls of the recorder.
    void TraceBoite(TDessin*, const XPoint3& a, const XPoint3& b) override {
        boites.push_back(DessinEnregistreur::P(a) + " " + DessinEnregistreur::P(b));
    }
    std::vector<std::string> boites;
};

// The factory is shared by the whole program, so each call must be matched by RetirerFakes. No
// entry is made for kOuv, openings being BlocF elements with a flag set.
inline void EnregistrerFakes() {
    EnregistrerGenresFamilles();
    ElemFabrique::Enregistrer({ElemType::kSegment3, sizeof(SegF), 204, &ElemFabrique::Construire<SegF>});
    ElemFabrique::Enregistrer({ElemType::kCercle, sizeof(CercleF), 236, &ElemFabrique::Construire<CercleF>});
    ElemFabrique::Enregistrer({ElemType::kTexte, sizeof(TexteF), 4384, &ElemFabrique::Construire<TexteF>});
    ElemFabrique::Enregistrer({ElemType::kBloc, sizeof(BlocF), 400, &ElemFabrique::Construire<BlocF>});
    ElemFabrique::Enregistrer({ElemType::kMultiFace, sizeof(MultiFaceF), 200, &ElemFabrique::Construire<MultiFaceF>});
    ElemFabrique::Enregistrer({MixteF::kType, sizeof(MixteF), 160, &ElemFabrique::Construire<MixteF>});
}

// Must name each kind registered for the tests; one left out would stay known to the factory in
// the tests that follow. The group, junction and action kinds are retired here too, though
// EnregistrerFakes does not list them by name.
inline void RetirerFakes() {
    for (int32_t t : {ElemType::kSegment3, ElemType::kCercle, ElemType::kTexte, ElemType::kBloc, ElemType::kMultiFace,
                      MixteF::kType, ElemType::kGroupe, ElemType::kRaccordL, ElemType::kRaccordT, ElemType::kAction})
        ElemFabrique::Retirer(t);
}

// A document database with the kinds above, their services, a recording
// drawing context reached through the document (any non-null document).
class FamilleTest : public dbtest::BaseTest {
protected:
    // The base fixture is raised first. The services installed afterwards are addresses of members
    // of this object, so TearDown has to withdraw them before the object goes.
    void SetUp() override {
        dbtest::BaseTest::SetUp();
        kiv::database::SetServicesBDD(&servicesBDD);
        EnregistrerFakes();
        kiv::database::SetServicesElements(&elements);
        kiv::database::SetServicesTrace(&trace);
        kiv::database::SetConvertisseurDessin(&DessinEnregistreur::Convertir);
        trace.dessin = dessin.AsTDessin();
    }
    // Undoes SetUp from the last step back: converter and services first, then the kinds, and the
    // base fixture at the end.
    void TearDown() override {
        kiv::database::SetConvertisseurDessin(nullptr);
        kiv::database::SetServicesTrace(nullptr);
        kiv::database::SetServicesElements(nullptr);
        RetirerFakes();
        dbtest::BaseTest::TearDown();
    }

    // The address of the fixture, good only as a non-null value to pass along. Reading it as a
    // document would be undefined.
    TKivDoc* Doc() { return reinterpret_cast<TKivDoc*>(this); }
    TDessin* T() { return dessin.AsTDessin(); }

    // Builds an element of kind K, initialised and added; its identifier.
    template <class K, class F>
    uint32_t Nouveau(F&& regle, unsigned char reserve = 0) {
        // Creates, prepares and adds the element under one lock. The rule runs after the base
        // initialisation and the layer, so it can override them, and before the element is added.
        // A failed creation or a negative code gives 0, which callers can treat as no element.
        K* e = base->Nouveau<K>();
        if (e == nullptr) return 0;
        e->IElemBase(base, nullptr);
        e->SetCalque(1);
        regle(*e);
        int32_t code = base->AjouterElement(e, reserve, 0);
        // The identifier is read before the lock is released, while the pointer is still sure to
        // be good.
        uint32_t id = code < 0 ? 0 : e->GetID();
        base->Unlock();
        return id;
    }
    uint32_t Segment(XPoint3 a, XPoint3 b) {
        return Nouveau<SegF>([&](SegF& s) {
            s.p1 = a;
            s.p2 = b;
        });
    }
    uint32_t Mur() {
        return Nouveau<BlocF>([](BlocF&) {});
    }
    template <class K = ElemBase>
    K* E(uint32_t id) {
        // The cast is unchecked, so K must match the real kind. The lock is released at once: use
        // the pointer straight away and fetch it again after adding an element, since records may
        // move then.
        K* e = static_cast<K*>(base->GetElem(id));
        base->Unlock();
        return e;
    }
    // Makes `enfant` a child of `pere` (father side) and rebuilds the chain.
    void Attache(uint32_t enfant, uint32_t pere) {
        E(enfant)->SetIDPere(pere);
        E(pere)->MiseAJourFamille(0);
    }

    ServicesBDDF servicesBDD;
    ServicesElementsF elements;
    ServicesTraceF trace;
    DessinEnregistreur dessin;
};

}  // namespace visittest
