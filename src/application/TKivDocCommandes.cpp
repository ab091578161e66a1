// The document's command dispatch, its tool slots and its command families.
#include "application/InterfaceFonction.h"
#include "application/MenusKiV.h"
#include "application/ProcExploseTaille.h"
#include "application/TApplicationKiV.h"
#include "application/TCommandKiV.h"
#include "application/TKiVPrintHandler.h"
#include "application/TKiVView.h"
#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "platform/qt/InputState.h"
#include "database/CleanUp.h"
#include "database/CopieBDD.h"
#include "database/ElemBase.h"
#include "database/ProcCourbeNiveau.h"
#include "database/SelectionBDD.h"
#include "database/UndoBDD.h"
#include "elements/BddListe.h"
#include "elements/MultiFace.h"
#include "elements/Texte.h"
#include "foundation/Alerte.h"
#include "foundation/TMemo.h"
#include "geometry/TMatrice4.h"
#include "platform/FourCharCode.h"
#include "platform/ListDialogs.h"
#include "platform/MacRoman.h"
#include "platform/qt/TCommand.h"
#include "platform/qt/TWindow.h"
#include "values/ElemParam.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"
#include "values/Trame.h"
#include "views/Photo.h"
#include "views/TDessin.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Text numbers handed to GetKivMessage: 160 after a handled command, 161 when no family takes it,
// 175 when a tool is ended and 163 when a text tool is asked for with nothing to place.
constexpr int16_t kMessageSucces = 160;
constexpr int16_t kMessageInconnu = 161;
constexpr int16_t kMessageFinOutil = 175;
constexpr int16_t kMessageTexteVide = 163;
// The frame of the selection-criteria palette among the document's window
// frames (after the tools, 1015, 1002, 1068 and the three preference windows).
constexpr int kCadreCriteres = 7;
constexpr int32_t kSonErreur = 0x40000;
// One of the OutilEdit tools. Paste and select-all build it themselves, so that the elements they
// leave selected can be handled at once.
constexpr int16_t kCmdSelection = 9997;

// Both ends belong to the range, so a single command is written with the same number twice, as in
// {23010, 23010}.
struct Plage {
    int16_t premier;
    int16_t dernier;
};

// True as soon as one range holds c; an empty list gives false. The ranges need no order and may
// overlap.
bool Dans(int16_t c, std::initializer_list<Plage> plages) {
    return std::any_of(plages.begin(), plages.end(), [c](const Plage& p) { return c >= p.premier && c <= p.dernier; });
}

// The tools of each family (the commands that build one).
bool OutilEdit(int16_t c) { return c == 316 || c == 9996 || c == 9997; }
bool OutilAcc(int16_t c) { return Dans(c, {{1700, 1709}, {1750, 1758}}); }
bool OutilAcc2D(int16_t c) { return Dans(c, {{2100, 2108}}); }
// The three numbers left out are refused by DoCmdManip too, so they go on to the later families.
// 11021 to 11023 are not tools: DoCmdManip carries them out directly.
bool OutilManip(int16_t c) {
    return Dans(c, {{11000, 11020}}) && c != 11006 && c != 11009 && c != 11011;
}
bool OutilTexte(int16_t c) { return c == 1400 || c == 1402 || c == 1404 || c == 1405; }
// Adds the command that opens the text dialog. DoCmdTexte answers it before its OutilTexte test,
// because it builds no tool.
bool CommandeTexte(int16_t c) { return OutilTexte(c) || c == TKivDoc::kCmdTexteAPlacer; }
bool OutilCota(int16_t c) { return Dans(c, {{1500, 1519}}) && c != 1513; }
bool OutilBloc(int16_t c) {
    return Dans(c, {{330, 332}, {23008, 23009}, {1000, 1010}, {1012, 1024}, {1100, 1102}, {1106, 1107},
                    {1117, 1122}, {23000, 23002}, {23010, 23010}});
}
// The perspective commands of drawings.
bool CommandePers(int16_t c) {
    return c == 27000 || c == 27001 || c == 27002 || c == 27003 || c == 27011 || c == 27012 || c == 27013 ||
           c == 27014;
}

bool OutilGreen(int16_t c) {
    return Dans(c, {{32010, 32012}, {32014, 32014}, {32016, 32016}, {32018, 32019}, {32239, 32239}, {32251, 32251}});
}
// The document's own table (contours, meshes, points, the idle tool).
bool OutilPropre(int16_t c) {
    // These have no family method of their own: InitFonction builds them itself, after every
    // family and slot has declined the number.
    return Dans(c, {{1401, 1401}, {1600, 1608}, {1610, 1621}, {1800, 1800}, {1900, 1905}, {1907, 1907},
                    {1909, 1909}, {9998, 9998}});
}
// State tools.
bool OutilEtat(int16_t c) { return c == 31029 || c == 31036 || c == 31054 || c == 31055 || c == 32208; }

// Direct actions of the families.
bool ActionEdit(int16_t c) {
    // Gate of the switch in DoCmdEdit, which must hold the same numbers. A case added there but
    // not here is never reached, since DoCmdEdit gives the command back before its switch.
    switch (c) {
        case 103: case 104: case 105: case 106: case 110: case 318: case 319: case 320: case 333: case 334: case 335: case 336:
        case 337: case 338: case 9991: case 9992: case 9993: case 9994: case 9995: case 10101: case 10102:
        case 20007: case 23005: case 23006: case 23007: case 23011:
            return true;
        default:
            return false;
    }
}
// Work-plane actions that DoCmdGreen carries out on the drawing without building a tool. 32220 to
// 32223, 32238, 32240 and 32241 end in its default branch, which calls ChangePlanTrv.
bool ActionGreen(int16_t c) {
    return c == 32007 || c == 32013 || c == 32015 || c == 32017 || Dans(c, {{32220, 32223}, {32238, 32238},
                                                                             {32240, 32241}});
}

// The library whose current entry a tool needs: 0 none, 1 3D accessories,
// 2 frames, 3 2D accessories.
int Bibliotheque(int16_t c) {
    if (Dans(c, {{1700, 1705}, {1709, 1709}}))
        return 1;
    if (c == 1750 || c == 1121)
        return 2;
    if (c == 2100 || c == 2105)
        return 3;
    return 0;
}

// A slot may have no connait function; it then claims no command.
bool Gere(Gestionnaire slot, int16_t c) {
    const GestionnaireCommandes& g = GetGestionnaireCommandes(slot);
    return g.connait != nullptr && g.connait(c);
}

// A slot without a traiter function answers kPasPourMoi, the same as one that declines, so the
// dispatch simply tries the next handler.
int16_t Demander(Gestionnaire slot, TKivDoc& doc, int16_t c) {
    const GestionnaireCommandes& g = GetGestionnaireCommandes(slot);
    return g.traiter != nullptr ? g.traiter(doc, c) : TKivDoc::kPasPourMoi;
}

}  // namespace

const std::vector<int32_t>& CommandesConnues() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The menus are read that one time only.
    static const std::vector<int32_t> commandes = [] {
        std::vector<int32_t> v;
        // The counter is 32 bits wide and stops at 32766, so the narrowing to int16_t in the loop
        // loses nothing.
        for (int32_t c = 1; c < 32767; ++c) {
            const auto k = static_cast<int16_t>(c);
            if (OutilEdit(k) || OutilAcc(k) || OutilAcc2D(k) || OutilManip(k) || CommandeTexte(k) || OutilCota(k) ||
                OutilBloc(k) || OutilGreen(k) || CommandePers(k) || OutilPropre(k) || OutilEtat(k) || ActionGreen(k) || c == 32305 ||
                c == 1025 || (c >= 11021 && c <= 11023))
                v.push_back(c);
        }
        // Menu commands come after the ascending numbers, in menu order. Zero is skipped and a
        // number already present is not added again. The ActionEdit commands are not tested in the
        // loop above, so they enter the list only through a menu.
        for (const MenuKiV& m : ChargerMenusKiV())
            for (const ItemMenuKiV& i : m.items)
                if (i.commande != 0 && std::find(v.begin(), v.end(), i.commande) == v.end())
                    v.push_back(i.commande);
        return v;
    }();
    return commandes;
}

// ---------------------------------------------------------------------------
// Tools

int32_t TKivDoc::ActiveToolCommand() const { return fActive != nullptr ? fActive->fCommande : 0; }

// The factory is asked about command but builds from parametre. The two differ only for
// select-all, which asks with 9997 and may build 9996. The result is kPasPourMoi when the factory
// does not know the command, kFait when a tool is installed, and otherwise the tool's own refusal
// code.
int16_t TKivDoc::CreerFonction(int16_t command, int32_t parametre, uint32_t argument) {
    FabriqueFonctions* fabrique = GetFabriqueFonctions();
    if (fabrique == nullptr || !fabrique->Connait(command))
        return kPasPourMoi;
    InterfaceFonction* outil = fabrique->Creer(static_cast<int16_t>(parametre));
    // The factory knew the command but gave no tool: the command still counts as handled, and the
    // current tool stays.
    if (outil == nullptr)
        return kFait;
    const int16_t r = outil->IFonction(this, argument);
    // The new tool refused to start. It is still owned here, so it is deleted, and the slots and
    // the active tool are left as they were.
    if (r != 0) {
        delete outil;
        return r;
    }
    SetNewActiveFonction(outil);
    return kFait;
}

// Takes ownership of the tool and makes it active. A repetitive tool replaces only the repetitive
// one and a single-use tool only the single-use one, so a single-use tool can run on top of a
// repetitive tool that DoMenuChoice brings back when it ends.
void TKivDoc::SetNewActiveFonction(InterfaceFonction* tool) {
    if (tool == nullptr)
        return;
    std::unique_ptr<InterfaceFonction>& slot = tool->EstRepetitive() ? fRepetitive : fUnique;
    if (slot) {
        // The outgoing tool learns the command of its successor while it still exists; after the
        // reset below it is gone.
        slot->DoBeforeDelete(static_cast<int16_t>(tool->fCommande));
        // Cleared before the reset, so that fActive does not point at a tool being destroyed.
        if (fActive == slot.get())
            fActive = nullptr;
    }
    slot.reset(tool);
    fActive = tool;
    MAJPictButton();
}

void TKivDoc::SetMemoirePers(std::unique_ptr<TMemo> memoire) { fMemoirePers = std::move(memoire); }


// ---------------------------------------------------------------------------
// Dispatch

int16_t TKivDoc::DoMenuChoice(int16_t command) {
    if (command == kCmdFinOutil) {
        // Ending a repetitive tool, or having none, starts the idle tool. Ending a single-use tool
        // drops it and goes back to the repetitive tool beneath, which may be null.
        if (fActive == nullptr || fActive->EstRepetitive()) {
            InitFonction(kCmdOutilRepos);
        } else {
            if (fActive == fUnique.get())
                fActive = nullptr;
            fUnique.reset();
            fActive = fRepetitive.get();
            MAJPictButton();
        }
        AfficheMessage(GetKivMessage(kMessageFinOutil), static_cast<int>(command));
        return kFait;
    }
    if (command == 0)
        return kFait;
    // The perspective memory survives only from one of these two commands to the other. Any other
    // command that reaches this point frees it, even one that turns out to be unknown.
    if (command != 27011 && command != 27014)
        LibereMemoirePers();
    // Kept only to compare addresses afterwards: the command may have replaced the tool, so this
    // pointer must not be dereferenced once the handlers have run.
    const InterfaceFonction* avant = fActive;
    const int16_t r = command > 30999 ? InitFonctionEtat(command) : InitFonction(command);
    // kFaitSansMessage leaves here as well. That is how a handler that wrote its own text, such as
    // the missing-library error, keeps it from being covered by the success message.
    if (r != kFait)
        return r;
    // The catalogue's text without the blank that follows its colon: the
    // message puts its own.
    if (fActive == avant || fActive == nullptr) {
        AfficheMessage(GetKivMessage(kMessageSucces), static_cast<int>(command), TexteCommande(command, 0));
    } else {
        // A new tool is named by its own command and step, not by the command chosen. Select-all,
        // 110, which arms tool 9997, therefore shows the text of 9997.
        AfficheMessage(GetKivMessage(kMessageSucces), static_cast<int>(fActive->fCommande),
                       TexteCommande(fActive->fCommande, fActive->GetEtape()));
    }
    return kFait;
}

// Offers the command to the handlers in a fixed order, and the first to take it ends the search.
// When two handlers know the same number the earlier one wins, so moving a call can change what a
// command does.
int16_t TKivDoc::InitFonction(int16_t command) {
    int16_t r = kPasPourMoi;
    // Stores the answer in r and tells whether it settles the matter. With the short-circuit of ||
    // in the tests below, no handler is called after the one that took the command.
    auto essai = [&](int16_t answer) {
        r = answer;
        return r != kPasPourMoi;
    };
    // A page layout has the 2D accessories, a drawing has the perspective, plan and section
    // handlers; neither is offered the other's commands.
    if (IsLayout()) {
        if (essai(DoCmdAcc2D(command)))
            return r;
    } else {
        if (essai(DoCmdPers(command)) || essai(Demander(Gestionnaire::kPers, *this, command)) ||
            essai(Demander(Gestionnaire::kPlan, *this, command)) ||
            essai(Demander(Gestionnaire::kCoupe, *this, command)))
            return r;
    }
    if (essai(Demander(Gestionnaire::kFile, *this, command)) || essai(DoCmdAcc(command)) ||
        essai(DoCmdEdit(command)) || essai(DoCmdManip(command)) ||
        essai(Demander(Gestionnaire::kSegment, *this, command)) ||
        essai(Demander(Gestionnaire::kCercle, *this, command)) || essai(DoCmdBloc(command)) ||
        essai(DoCmdTexte(command)) || essai(DoCmdCota(command)))
        return r;
    if (OutilPropre(command) && essai(CreerFonction(command, command)))
        return r;
    AfficheMessage(GetKivMessage(kMessageInconnu), static_cast<int>(command));
    return kPasPourMoi;
}

// Same principle as InitFonction for the numbers above 30999. In a drawing the order is work
// plane, plan slot, printing and zoom slot; a layout tries printing alone. CommandeEtat comes last
// in both.
int16_t TKivDoc::InitFonctionEtat(int16_t command) {
    if (!IsLayout()) {
        int16_t r = DoCmdGreen(command);
        if (r == kPasPourMoi)
            r = Demander(Gestionnaire::kPlan, *this, command);
        if (r == kPasPourMoi)
            r = DoCmdPrint(command);
        if (r == kPasPourMoi)
            r = Demander(Gestionnaire::kZoom, *this, command);
        if (r != kPasPourMoi)
            return r;
    } else if (const int16_t r = DoCmdPrint(command); r != kPasPourMoi) {
        // A page layout prints too.
        return r;
    }
    // Two commands stand for a page known only at run time and are replaced by its number. This
    // comes after the handlers above, which therefore see the number as it was sent.
    if (command == 32189)
        command = DernierePageDoc();
    else if (command == 32199)
        command = DernierePageListe();
    const int16_t r = CommandeEtat(command);
    if (r == kPasPourMoi)
        AfficheMessage(GetKivMessage(kMessageInconnu), static_cast<int>(command));
    return r;
}

// Steps round a ring of three commands: 31041 runs 31042, 31042 runs 31057 and 31057 runs 31041.
// Any other number does nothing, yet is answered with kFait too.
int16_t TKivDoc::DoSelPers(int16_t command) {
    switch (command) {
        case 31041:
            DoMenuCommand(31042);
            break;
        case 31042:
            DoMenuCommand(31057);
            break;
        case 31057:
            DoMenuCommand(31041);
            break;
        default:
            break;
    }
    return kFait;
}

// Tells whether a command can be chosen, without running it. It follows the same families as the
// dispatch, so a command added there needs its place here too. A tool is available only if the
// factory knows it.
bool TKivDoc::CommandeDisponible(int16_t c) const {
    if (c == 32304 || c == 32306)
        return fPrintHandler != nullptr && fPrintHandler->GetErreur() == 0;
    FabriqueFonctions* fabrique = GetFabriqueFonctions();
    const bool outil = fabrique != nullptr && fabrique->Connait(c);
    if (OutilEdit(c) || OutilAcc(c) || OutilManip(c) || OutilTexte(c) || OutilCota(c) || OutilBloc(c) ||
        OutilPropre(c) || OutilEtat(c) || c == 32305)
        return outil;
    // The displacement of the selection by the settings' values.
    if (c >= 11021 && c <= 11023)
        return true;
    if (!IsLayout() && OutilGreen(c))
        return outil;
    // Three of the perspective commands build a tool and depend on the factory; the others are
    // available in a drawing even without one.
    if (!IsLayout() && CommandePers(c))
        return c == 27000 || c == 27012 || c == 27013 ? outil : true;
    if (IsLayout() && OutilAcc2D(c))
        return outil;
    if (c > 30999 && CommandeEtatDisponible(c))
        return true;
    for (int s = 0; s < static_cast<int>(Gestionnaire::kNombre); ++s)
        if (Gere(static_cast<Gestionnaire>(s), c))
            return true;
    // The work-plane commands without a tool act on the drawing's view.
    return !IsLayout() && ActionGreen(c);
}

// ---------------------------------------------------------------------------
// Families

int16_t TKivDoc::BibliothequeManquante(int16_t command) {
    const int genre = Bibliotheque(command);
    if (genre == 0 || !fBase)
        return kPasPourMoi;
    BaseDD* bibliotheque = nullptr;
    int16_t message = 0;
    switch (genre) {
        case 1:
            bibliotheque = fBase->GetAcc3Base(static_cast<uint32_t>(fPrefs->fAcc3Param->fAccessoire.Get()));
            message = 170;
            break;
        case 2:
            bibliotheque = fBase->GetHuiBase(static_cast<uint32_t>(fPrefs->fHuiParam->fHuisserie.Get()));
            message = 171;
            break;
        default:
            bibliotheque = fBase->GetAcc2Base(static_cast<uint32_t>(fPrefs->fAcc2Param->fInsert.Get()));
            message = 172;
            break;
    }
    if (bibliotheque != nullptr)
        return kPasPourMoi;
    AfficheMessageSon(kSonErreur, "%s", GetKivMessage(message));
    // The palette of the library list, to choose another one; one already
    // open shows the list and the preview as they are now.
    const int16_t palette = genre == 1   ? BddListe::kPaletteAcc3
                            : genre == 2 ? BddListe::kPaletteHui3
                                         : BddListe::kPaletteAcc2;
    UpdatePalBibliotheque(palette);
    kiv::qt::CommandQueue::Get().Post(
        std::make_unique<TCmdOpenPalette>(kCmdOuvrirPalette, this, palette, std::nullopt,
                                          TCmdOpenPalette::kPleineTaille));
    return kFaitSansMessage;
}

// Shared last step of the accessory, handling, text, dimension and block families. The factory is
// asked first, so a command without a tool raises no library error. With 1750 and no current
// frame, message 171 appears, no tool is built and the current one stays.
int16_t TKivDoc::OutilFamille(int16_t command) {
    FabriqueFonctions* fabrique = GetFabriqueFonctions();
    if (fabrique == nullptr || !fabrique->Connait(command))
        return kPasPourMoi;
    const int16_t manquante = BibliothequeManquante(command);
    if (manquante != kPasPourMoi)
        return manquante;
    return CreerFonction(command, command);
}

// Tools are tried before the base is looked at; the direct actions need one. Actions that alter
// the elements or their selection call ReserveData first, because it takes the snapshot that undo
// returns to.
int16_t TKivDoc::DoCmdEdit(int16_t command) {
    if (OutilEdit(command))
        return CreerFonction(command, command);
    if (!ActionEdit(command) || !fBase)
        return kPasPourMoi;
    BaseDD* base = fBase.get();
    // Redraw code for Tracer after the switch. Zero, kept by copy and by the selection commands,
    // asks for no redraw here.
    int32_t trace = 0;
    switch (command) {
        case 103:
            // The cut elements can be brought back.
            base->ReserveData();
            Couper(base);
            trace = 2;
            break;
        case 104:
            Copier(base);
            break;
        // Draws before arming the selection tool and leaves the switch directly, so the elements
        // are not drawn a second time. The command counts as done even if the tool could not be
        // built.
        case 105:
            base->ReserveData();
            Coller(base, this);
            Tracer(2);
            CreerFonction(kCmdSelection, kCmdSelection);
            return kFait;
        case 106:
            base->ReserveData();
            // Runs while the elements to be erased are still in the base. The mouse event is sent
            // only if the document's view really is a TKiVView.
            if (fRepetitive) {
                fRepetitive->ForceLastPntCALaVole();
                if (auto* view = dynamic_cast<TKiVView*>(GetKiVView()))
                    view->SendMouseMovedEvent();
            }
            base->Effacer(1);
            trace = 2;
            break;
        case 110:
            kiv::database::SelectAll(base, this);
            // The tool keeps the rotate mode of the repetitive tool, else moves.
            CreerFonction(kCmdSelection, fRepetitive && fRepetitive->fCommande == 9996 ? 9996 : kCmdSelection);
            return kFait;
        case 318:
            base->ReserveData();
            kiv::database::DeselectAll(base, this, true);
            break;
        case 319:
            // The dialog of the selected elements: written elements redrawn.
            if (base->EditAll(this))
                trace = 2;
            break;
        case 320:
            // The selection-criteria palette, where it was last left.
            CreatePalWinSiModele(command, kPal1065, &fPrefs->fWindowParam->fCadres[kCadreCriteres], std::nullopt,
                                 true);
            return kFait;
        case 333:
            base->ReserveData();
            kiv::database::Grouper(base, fPrefs->fElemParam, true, 1, 1, false);
            trace = 2;
            break;
        case 334:
            base->ReserveData();
            kiv::database::Degrouper(base);
            trace = 2;
            break;
        case 335:
            base->ReserveData();
            kiv::database::Cacher(base);
            trace = 2;
            break;
        case 336:
            base->ReserveData();
            kiv::database::AnnulerCacher(base);
            trace = 2;
            break;
        case 337:
            base->ReserveData();
            kiv::database::InverserCacher(base);
            trace = 2;
            break;
        case 338:
            base->ReserveData();
            kiv::database::Isoler(base);
            trace = 2;
            break;
        case 9991:
            base->ReserveData();
            kiv::database::SelectConjoint(base, this);
            break;
        case 9992:
            base->ReserveData();
            kiv::database::SelectAntecedant(base, this);
            break;
        case 9993:
            base->ReserveData();
            kiv::database::SelectDependant(base, this);
            break;
        // Works in two passes: the numbers are gathered first, then each element is exploded by
        // number. The records that an explosion adds or removes thus cannot disturb the scan.
        case 9994: {
            base->ReserveData();
            std::vector<uint32_t> ids;
            const uint32_t n = base->GetNbElem();
            for (uint32_t id = 1; id <= n; ++id) {
                ElemBase* e = base->GetElem(id);
                // Compared with the whole mask, so if kTestSelection covers several flags an
                // element must carry every one of them.
                if (e != nullptr && (e->GetFlags() & ElemFlag::kTestSelection) == ElemFlag::kTestSelection)
                    ids.push_back(id);
            }
            base->Unlock();
            for (uint32_t id : ids) {
                ElemBase* e = base->GetElem(id);
                // The type is copied before Unlock, and the pointer is not used after it. An
                // element that has gone in the meantime gives type 0, which matches neither
                // branch.
                const int32_t type = e != nullptr ? e->GetType() : 0;
                base->Unlock();
                if (type == ElemType::kCotationL)
                    ExploseCotationL(base, id);
                else if (type == ElemType::kAccessoire3D)
                    ExploseAcc3D(base, id);
            }
            base->Compacter();
            trace = 2;
            break;
        }
        case 9995:
            base->ReserveData();
            ExploserSelection();
            return kFait;
        // Undo and redo call no ReserveData, unlike the edits around them: they move between
        // snapshots that already exist.
        case 10101:
            UndoBDD::Undo(*base);
            trace = 2;
            break;
        case 10102:
            UndoBDD::Redo(*base);
            trace = 2;
            break;
        case 20007:
            base->ReserveData();
            break;
        case 23005:
            base->ReserveData();
            base->EffaceHist();
            break;
        case 23006:
            base->ReserveData();
            Recentre(base);
            trace = 2;
            break;
        case 23007:
            base->ReserveData();
            CleanUp(base);
            trace = 2;
            break;
        case 23011:
            base->ReserveData();
            base->EffaceLiaison();
            trace = 2;
            break;
        default:
            return kPasPourMoi;
    }
    if (trace != 0)
        Tracer(trace);
    return kFait;
}

// Explodes the selection in two passes over the same elements: the first only adds up the room
// needed, the second places the parts and removes the originals. The caller has already taken the
// snapshot.
void TKivDoc::ExploserSelection() {
    BaseDD* base = fBase.get();
    if (base == nullptr)
        return;
    // Shared by both passes, so that the size measured is that of the elements really exploded. An
    // element must be selected and have flag 0x800 clear; segments, circles, openings and groups
    // of the listed types are left out.
    auto prend = [](ElemBase* e) {
        if (e == nullptr || (e->GetFlags() & ElemFlag::kSelection) == 0 || (e->GetFlags() & 0x800) != 0)
            return false;
        const int32_t t = e->GetType();
        return t != ElemType::kSegment3 && t != ElemType::kCercle && t != ElemType::kOuv && t != ElemType::kGroupe;
    };
    ProcExploseTaille taille;
    // Fixed before anything is placed, and used by both loops: parts added under higher numbers
    // are not exploded in turn.
    const uint32_t n = base->GetNbElem();
    for (uint32_t id = 1; id <= n; ++id) {
        ElemBase* e = base->GetElem(id);
        if (prend(e)) {
            taille.SetOrigine(id);
            e->DoExplosion(taille);
        }
    }
    base->Unlock();
    // Room for what the explosion places, before anything changes.
    if (taille.GetTaille() > 0) {
        // Only the success of the request matters, so the pointer is dropped. On failure the
        // method ends with the elements still whole.
        if (base->GetNouveau(taille.GetTaille()) == nullptr) {
            base->Unlock();
            return;
        }
        base->Unlock();
    }
    ProcExplose explose(base);
    for (uint32_t id = 1; id <= n; ++id) {
        ElemBase* e = base->GetElem(id);
        if (!prend(e))
            continue;
        explose.SetOrigine(id);
        // Zero means the element was exploded and its original can go; any other result keeps it.
        // The element is fetched again by number because placing its parts may have moved the
        // records.
        if (e->DoExplosion(explose) == 0) {
            e = base->GetElem(id);
            if (e != nullptr)
                e->TuerFamille(base->GetNOFonc());
        }
    }
    base->Unlock();
    kiv::database::Degrouper(base);
    base->Compacter();
    Tracer(2);
}

int16_t TKivDoc::DoCmdAcc(int16_t command) {
    if (!OutilAcc(command))
        return kPasPourMoi;
    return OutilFamille(command);
}

int16_t TKivDoc::DoCmdAcc2D(int16_t command) {
    if (!OutilAcc2D(command))
        return kPasPourMoi;
    return OutilFamille(command);
}

// 11021 passes the displacement of the settings once, 11022 passes it with the repetition count
// and 11023 passes it once with its sign reversed. With a displacement of (2, 0, 0) and a
// repetition of 3, they give (2, 0, 0) once, (2, 0, 0) with 3, and (-2, 0, 0) once.
int16_t TKivDoc::DoCmdManip(int16_t command) {
    if (command < 11000 || command > 11023)
        return kPasPourMoi;
    if (command >= 11021) {
        if (!fBase)
            return kPasPourMoi;
        const DepParam& d = *fPrefs->fDepParam;
        const double s = command == 11023 ? -1.0 : 1.0;
        TMatrice4 m;
        m.InitTranslate(s * d.fDepX.Get(), s * d.fDepY.Get(), s * d.fDepZ.Get());
        const int32_t fois = command == 11022 ? static_cast<int32_t>(fPrefs->fSelectParam->fRepetition.Get()) : 1;
        fBase->ReserveData();
        Transformer(fBase.get(), &m, fois);
        Tracer(3);
        return kFait;
    }
    if (!OutilManip(command))
        return kPasPourMoi;
    return OutilFamille(command);
}

int16_t TKivDoc::DoCmdTexte(int16_t command) {
    if (command == kCmdImporterStylesTexte || command == kCmdExporterStylesTexte) {
        const FichierStylesTexte fichier = GetFichierStylesTexte();
        if (fichier == nullptr)
            return kPasPourMoi;
        fichier(*this, command == kCmdImporterStylesTexte ? kiv::platform::FourCharCode("read")
                                                           : kiv::platform::FourCharCode("writ"));
        // Not a tool: no tool prompt follows in the message line.
        return kFaitSansMessage;
    }
    // The answer is the same whether the dialog was accepted or not, so the current tool and its
    // message are left alone in both cases.
    if (command == kCmdTexteAPlacer) {
        DemanderTexteAPlacer();
        return kFaitSansMessage;
    }
    if (!OutilTexte(command))
        return kPasPourMoi;
    // 1402 is exempt because it works on texts already in the drawing and needs no typed one.
    if (command != 1402 && gInputTexte.Longueur() == 0) {
        // Nothing to place: the current tool stays.
        AfficheMessage("%s", GetKivMessage(kMessageTexteVide));
        return kFaitSansMessage;
    }
    // With a selection, 1402 turns the selected texts over at once; without one it becomes a tool.
    // Selected elements of other types are passed over.
    if (command == 1402 && fBase && fBase->GetNbSelection(1) > 0) {
        fBase->ReserveData();
        const uint32_t n = fBase->GetNbElem();
        for (uint32_t id = 1; id <= n; ++id) {
            ElemBase* e = fBase->GetElem(id);
            // The type test must come before the cast to Texte, as nothing else checks it.
            if (e != nullptr && e->GetType() == ElemType::kTexte && e->Is(ElemFlag::kTestSelection))
                static_cast<Texte*>(e)->Retourner();
        }
        fBase->Unlock();
        Tracer(3);
        return kFait;
    }
    return OutilFamille(command);
}

// Edits gInputTexte through a one-line dialog field. The text is Mac Roman in the program and
// UTF-8 in the dialog, so it is converted each way. False means the dialog was not accepted or the
// field did not come back, and gInputTexte is then unchanged.
bool TKivDoc::DemanderTexteAPlacer() {
    char texte[EVStr::kTailleTexte] = "";
    gInputTexte.Get(texte, sizeof texte);
    kiv::platform::DialogField champ;
    champ.id = kiv::platform::FourCharCode("text");
    // Typed as one line: a line break shows as a backslash and an n, and
    // those two typed stand for one.
    std::string ligne;
    for (const char* c = texte; *c != 0; ++c)
        ligne += *c == '\n' ? std::string("\\n") : std::string(1, *c);
    champ.text = kiv::platform::MacRomanToUtf8(ligne);
    std::vector<kiv::platform::DialogField> champs{champ};
    std::string nom;
    if (!kiv::platform::GetListDialogs().EditRecord(this, kModeleTexteAPlacer, nom, 0, champs))
        return false;
    const kiv::platform::DialogField* f = kiv::platform::FindField(champs, champ.id);
    if (f == nullptr)
        return false;
    std::string macRoman = kiv::platform::Utf8ToMacRoman(f->text);
    // Each typed pair becomes one character and the search resumes just after it. In ab\nc the
    // pair is at 2; the line break takes that place and the search goes on from 3, at the c.
    for (size_t i = macRoman.find("\\n"); i != std::string::npos; i = macRoman.find("\\n", i + 1))
        macRoman.replace(i, 2, "\n");
    gInputTexte.SetStr(macRoman.c_str());
    return true;
}

// 1519 has two uses: with a selection it switches a flag on the selected linear dimensions,
// without one it builds a tool. 1513 lies within the range but is no tool, so it is given back.
int16_t TKivDoc::DoCmdCota(int16_t command) {
    if (command < 1500 || command > 1519)
        return kPasPourMoi;
    if (command == 1519 && fBase && fBase->GetNbSelection(1) > 0) {
        fBase->ReserveData();
        const uint32_t n = fBase->GetNbElem();
        for (uint32_t id = 1; id <= n; ++id) {
            ElemBase* e = fBase->GetElem(id);
            if (e != nullptr && e->GetType() == ElemType::kCotationL && e->Is(ElemFlag::kTestSelection))
                e->FlagONOFF(0x80000000u);
        }
        fBase->Unlock();
        Tracer(3);
        return kFait;
    }
    if (!OutilCota(command))
        return kPasPourMoi;
    return OutilFamille(command);
}

int16_t TKivDoc::DoCmdBloc(int16_t command) {
    if (command == 1025) {
        if (!fBase)
            return kPasPourMoi;
        // The snapshot has to be taken here, as CrCourbeNiveau adds its mesh without taking one.
        // The command is answered with kFait even when no contour could be made.
        fBase->ReserveData();
        CrCourbeNiveau();
        return kFait;
    }
    if (!OutilBloc(command))
        return kPasPourMoi;
    return OutilFamille(command);
}

// Gathers the contour points and segments of the selected elements into one collector, then copies
// them into a single new mesh. Nothing is added to the base until the collecting has ended without
// error.
void TKivDoc::CrCourbeNiveau() {
    TDessin* dessin = GetDessin();
    BaseDD* base = fBase.get();
    if (dessin == nullptr || base == nullptr)
        return;
    ProcCourbeNiveau courbes(dessin, 1);
    if (courbes.GetErreur() != 0)
        return;
    const uint32_t n = base->GetNbElem();
    for (uint32_t id = 1; id <= n; ++id) {
        ElemBase* e = base->GetElem(id);
        if (e != nullptr && (e->GetFlags() & ElemFlag::kTestSelection) == ElemFlag::kTestSelection)
            e->DoExplosionGreenFamille(courbes);
    }
    base->Unlock();
    if (courbes.GetErreur() != 0)
        return;
    const uint32_t P = courbes.GetPoints().GetNbElem();
    const uint32_t S = courbes.GetSegments().GetNbElem();
    // The mesh's own size for those counts: its header and arrays as this
    // program lays them out.
    const uint32_t taille = MultiFace::EvalueTaille(P, S, 0, 0);
    if (taille == 0)
        return;
    MultiFace* mesh = MultiFace::Nouveau(*base, taille);
    if (mesh == nullptr)
        return;
    if (mesh->IMultiFace(base, fPrefs->fBlocParam, P, S, 0, 0) != 0) {
        base->Unlock();
        return;
    }
    mesh->FlagON(ElemFlag::kIndependant);
    mesh->SetCouleur(fPrefs->fBlocParam->fCouleur.Get());
    // The collector counts from 1 and the mesh from 0, hence the i - 1.
    for (uint32_t i = 1; i <= P; ++i)
        mesh->SetPoint(i - 1, *static_cast<const XPoint3*>(courbes.GetPoints().GetElementFast(i)));
    for (uint32_t i = 1; i <= S; ++i) {
        const auto* p = static_cast<const ProcCourbeNiveau::Paire*>(courbes.GetSegments().GetElementFast(i));
        // Segment ends are point numbers counted from 1 as well, so they are shifted too: the pair
        // 3 and 4 joins mesh points 2 and 3.
        mesh->SetSegment(i - 1, p->debut - 1, p->fin - 1);
    }
    // The snapshot was taken by the command before the record was placed.
    base->AjouterElement(mesh, 0, 0);
    base->Unlock();
    Tracer(2);
}

// Tools are tried first and do not need the drawing to be found here. The direct actions do, and
// without one the command is given back for the next handler.
int16_t TKivDoc::DoCmdGreen(int16_t command) {
    if (OutilGreen(command))
        return CreerFonction(command, command);
    if (!ActionGreen(command))
        return kPasPourMoi;
    TDessin* dessin = GetDessin();
    if (dessin == nullptr)
        return kPasPourMoi;
    switch (command) {
        case 32007:
            dessin->PermuteGreen();
            Tracer(4);
            break;
        // Builds a projection from the work plane: the photo's first point is the plane's origin,
        // its second that origin displaced by the normal. The scale starts as 1/1 before the
        // drawing fills it in.
        case 32013: {
            XPoint3 o;
            XVecteur3 n;
            dessin->GetPlanTravail(o, n);
            XPoint2 origine;
            int32_t num = 1, den = 1;
            dessin->GetEchelle(&origine, &num, &den);
            dessin->InitProjectionPhoto(3, Photo(o, n + o, num, den, origine));
            PostCommand(31022);
            break;
        }
        // Turns the work plane over. The pattern's U origin and angle change sign together with
        // the normal, for example 5 and 0.3 become -5 and -0.3, which keeps the pattern in step
        // with the reversed plane.
        case 32015: {
            dessin->ChangeOldGreen();
            XPoint3 o;
            XVecteur3 n;
            dessin->GetPlanTravail(o, n);
            Trame& trame = *fPrefs->fTrame;
            trame.fOrigineU.Set(-trame.fOrigineU.Get());
            trame.fAngle.Set(-trame.fAngle.Get());
            dessin->SetPlanTravail(o, -n);
            Tracer(4);
            break;
        }
        case 32017: {
            XPoint3 o;
            XVecteur3 n;
            dessin->GetPlanProj(o, n);
            dessin->SetPlanTravail(o, n);
            Tracer(3);
            break;
        }
        default:
            ChangePlanTrv(command, dessin);
            Tracer(4);
            break;
    }
    return kFait;
}

// Resets, tilts or shifts the work plane. 32220 puts it at the origin facing Z, 32221, 32222,
// 32240 and 32241 tilt it about an axis k, and 32223 and 32238 move it along its normal by the
// step of the settings.
void TKivDoc::ChangePlanTrv(int16_t command, TDessin* dessin) {
    dessin->ChangeOldGreen();
    XPoint3 o;
    XVecteur3 n;
    dessin->GetPlanTravail(o, n);
    XVecteur3 k;
    const double s = fPrefs->fGreenParam->fPas.Get();
    const double a = fPrefs->fGreenParam->fPasAngle.Get();
    switch (command) {
        case 32220:
            n = XVecteur3(0, 0, 10);
            o = XPoint3(0, 0, 0);
            break;
        case 32221: k = XVecteur3(0, 1, 0); break;
        case 32222: k = XVecteur3(1, 0, 0); break;
        case 32240: k = XVecteur3(0, -1, 0); break;
        case 32241: k = XVecteur3(-1, 0, 0); break;
        case 32223:
        case 32238: {
            // A zero step or a normal without length leaves the plane where it is; the second test
            // also keeps the division below from dividing by zero.
            if (s == 0.0)
                return;
            const double norme = n.Norme();
            if (!(norme > 0.0))
                return;
            const double pas = command == 32223 ? s : -s;
            // Dividing by the length makes the move independent of how long the normal is. With n
            // = (0, 0, 10) and a step of 2, the origin rises by 2 for 32223 and drops by 2 for
            // 32238.
            o = o + n * (pas / norme);
            break;
        }
        default:
            break;
    }
    // The angle is in radians. For n = (0, 0, 10), k = (0, 1, 0) and an angle of pi/6, n ^ k is
    // (-10, 0, 0) and n becomes about (-5, 0, 8.66). The opposite k of 32240 gives (5, 0, 8.66)
    // instead.
    n = n * std::cos(a) + (n ^ k) * std::sin(a);
    const double norme = n.Norme();
    if (!(norme > 0.0))
        return;
    // The normal is stored with a length of 1,000,000, so repeated tilts do not make it shrink or
    // grow.
    n = n * (1000000.0 / norme);
    dessin->SetPlanTravail(o, n);
}

// 32305 builds a tool and needs no print handler. 32304 and 32306 need one; without it a question
// box is shown and the command still counts as handled.
int16_t TKivDoc::DoCmdPrint(int16_t command) {
    if (command == 32305)
        return CreerFonction(command, command, 32305);
    if (command != 32304 && command != 32306)
        return kPasPourMoi;
    if (fPrintHandler == nullptr) {
        Question1(8);
        return kFait;
    }
    // Print with Shift is the page set-up.
    const bool miseEnPage = command == 32304 || kiv::qt::InputState::Get().ShiftDown();
    fPrintHandler->DoPrintCommand(miseEnPage ? TKiVPrintHandler::kCmdMiseEnPage : TKiVPrintHandler::kCmdImprimer);
    return kFait;
}
