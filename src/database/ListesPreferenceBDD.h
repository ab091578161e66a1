// The named lists of the document preference files are the database's: its
// text, dimension and hatch styles, read by the document chunk loop and
// written as its preference list part.
#pragma once

class BaseDD;
class TKivDoc;

// The database of a document; supplied by the shell.
using BaseDuDocument = BaseDD* (*)(TKivDoc* document);

// Lets the preference files reach the databases of documents through
// `baseDuDocument` (null: the files carry no lists).
void InstallerListesPreference(BaseDuDocument baseDuDocument);
