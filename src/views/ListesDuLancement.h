// What the launch registers for reading and writing documents: the real
// element kinds, the styles, the accessory library lists, the named cuts,
// the named drawings and saved view states, the family kinds and the
// replay. The launch calls it once before the first database is made; the
// fuzz targets of the document readers call it so that they read what the
// program reads.
#pragma once

void EnregistrerListesDuLancement();
