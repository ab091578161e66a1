// The text tools: a text placed at a click (1400), along a base line of two
// clicks (1404) or as a paragraph as wide as the distance between two
// clicks (1405), its characters the text to place (gInputTexte) with its
// fields in braces replaced; and the tool that turns a text over (1402).
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "tools/FonctionT.h"

class Texte;
class TexteParam;

// What the fields of a text to place are replaced by.
struct ChampsTexte {
    std::string style = "?";   // "{style}": the text style's name
    std::string police = "?";  // "{font}": its font
    std::string fichier;       // "{file}": the document's file name (Mac Roman)
    std::time_t maintenant = 0;
};

// The text with its fields replaced: "{style}", "{font}", "{now}", "{date}",
// "{ymd}", "{dmy}", "{mdy}", "{time}", "{file}", "{a}", "{0}", "{alpha1}"
// and "{alpha2}", spelt exactly so; any other text in braces stays as it
// is, and a "{" without a "}" after it ends the replacing. Mac Roman in and
// out, at most 2047 characters out.
std::string ExpanserChamps(std::string_view texte, const ChampsTexte& champs);

class FoncCrTexte : public FonctionT {
public:
    explicit FoncCrTexte(int16_t commande);

    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;

    // A new text of the text to place at constrained point `c` (the second
    // end of the base line for 1404 and 1405), built in the database's free
    // room but not added: the database stays locked for the caller, who
    // adds or draws it and then unlocks. Null (database unlocked) when the
    // text to place is empty or no text could be built.
    Texte* CalculNewTexte(const PntC& c);
    // The values of the fields for this document now.
    ChampsTexte Champs() const;

private:
    TexteParam* Params() const;
};

class FoncRetournerTxt : public FonctionT {
public:
    FoncRetournerTxt();

    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;

    uint32_t GetCible() const { return fCible; }

private:
    uint32_t fCible = 0;  // the text under the cursor at the last pass
};

// The normal of the work plane of the tool's view, (0, 0, 1) without one.
XVecteur3 NormalePlanTravail(TDessin* dessin);
