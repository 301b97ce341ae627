#pragma once
#include <QFileDevice>
#include <memory>

// What the text-file reader and writer share: the file, its encoding and the
// code page of 8-bit text.
class CTextFileBase {
public:
    // Values as other programs and earlier exports know them.
    enum Encoding : int { Ansi = 0, Utf16BigEndian = 1, Utf16LittleEndian = 2, Utf8 = 3 };

    CTextFileBase(const CTextFileBase&) = delete;
    CTextFileBase& operator=(const CTextFileBase&) = delete;

    bool IsOpen() const { return m_file && m_file->isOpen(); }
    int GetEncoding() const { return m_encoding; }
    // 0 means the system's ANSI code page (1252 here).
    void SetCodePage(unsigned codePage) { m_codePage = codePage; }
    unsigned GetCodePage() const { return m_codePage; }
    // True after a read or write of the file failed.
    bool HasError() const { return m_error; }

protected:
    CTextFileBase() = default;
    ~CTextFileBase() = default;
    void CloseFile() { m_file.reset(); }

    std::unique_ptr<QFileDevice> m_file;
    int m_encoding = Ansi;
    unsigned m_codePage = 0;
    bool m_error = false;
};
