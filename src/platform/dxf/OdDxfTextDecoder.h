// Turns the texts of a DXF file into UTF-8: files up to 2004 are in the code
// page that $DWGCODEPAGE names, later ones in UTF-8; in both, \U+XXXX stands
// for one Unicode character. Bytes that do not decode become U+FFFD.
#pragma once

#include <string>
#include <string_view>

class OdDxfTextDecoder {
public:
    OdDxfTextDecoder();
    ~OdDxfTextDecoder();
    OdDxfTextDecoder(const OdDxfTextDecoder&) = delete;
    OdDxfTextDecoder& operator=(const OdDxfTextDecoder&) = delete;

    // UTF-8 (the text is in UTF-8 already), or a code page by its DXF name
    // ("ANSI_1252", "ANSI_1251", "DOS850"...). An unknown page reads as
    // ANSI_1252.
    void setUtf8();
    void setCodePage(std::string_view dxfName);

    // The text in UTF-8. Answers raw itself when nothing needs decoding, else
    // a view of an internal buffer valid until the next call.
    std::string_view decode(std::string_view raw);

private:
    void toUtf8(std::string_view raw, std::string& out);
    bool utf8_ = false;
    void* iconv_ = nullptr;  // an iconv_t for pages other than 1252
    std::string first_, second_;
};
