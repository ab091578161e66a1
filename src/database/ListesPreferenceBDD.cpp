/*
 * Connects the preference file code to the database of a document: an installed callback finds the
 * database, and an adapter passes reading and writing on to DocumentBDD.
 */
#include "database/ListesPreferenceBDD.h"

#include "database/BaseDD.h"
#include "database/DocumentBDD.h"
#include "values/PreferenceDocFichier.h"

namespace {

BaseDuDocument gBaseDuDocument = nullptr;

class ListesPreferenceBDD : public ListesPreference {
public:
    BaseDD* base = nullptr;
    int16_t ReadListes(TKivFile* file) override { return DocumentBDD::ReadListes(*base, file, nullptr); }
    // Into a database of its own, dropped afterwards.
    int16_t EssayerListes(TKivFile* file) override {
        BaseDD essai;
        int16_t err = essai.IBaseDD(nullptr, 0, 1);
        if (err == 0)
            err = DocumentBDD::ReadListes(essai, file, nullptr);
        return err;
    }
    int16_t WriteListePref(TKivFile* file) override { return DocumentBDD::WriteListePref(*base, file); }
};

ListesPreference* ListesDe(TKivDoc* document) {
    // One adapter serves all documents and each call points it at another base, so a returned
    // pointer must be used before the next call.
    static ListesPreferenceBDD listes;
    listes.base = gBaseDuDocument != nullptr ? gBaseDuDocument(document) : nullptr;
    return listes.base != nullptr ? &listes : nullptr;
}

}  // namespace

void InstallerListesPreference(BaseDuDocument baseDuDocument) {
    gBaseDuDocument = baseDuDocument;
    SetListesDuDocument(baseDuDocument != nullptr ? &ListesDe : nullptr);
}
