// Loading of the language translation files.
#include "platform/ui/language.h"

#include "platform/program_folder.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QTranslator>

#include <fstream>
#include <iterator>
#include <map>

namespace platform {

namespace {
const char* const kLanguageFilePrefix = "trovim3952_R.";

// The language of a code as Qt's translation files name it.
const char* QtLanguageOf(const std::string& code)
{
    static const std::map<std::string, const char*> languages{
        {"esp", "es"}, {"nor", "nb"}, {"slo", "sl"}, {"pol", "pl"}, {"swe", "sv"},
        {"ita", "it"}, {"svk", "sk"}, {"dut", "nl"}, {"fin", "fi"}};
    const auto found = languages.find(code);
    return found == languages.end() ? "" : found->second;
}

bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}
}  // namespace

const std::vector<std::string>& LanguageSearchOrder()
{
    static const std::vector<std::string> order{"esp", "nor", "slo", "pol", "swe", "ita", "svk", "dut", "fin"};
    return order;
}

LanguageLibrary::LanguageLibrary() = default;

LanguageLibrary::~LanguageLibrary() { Release(); }

std::string LanguageLibrary::LoadFromFolder(const std::string& folder)
{
    bool loaded = false;
    for (const std::string& code : LanguageSearchOrder()) {
        const std::string path = FindFileNoCase(folder, kLanguageFilePrefix + code);
        if (path.empty()) continue;
        // The file is loaded from memory so that exactly this file is used: loading by
        // name would also try "<name>.qm" and shortened names.
        auto bytes = std::make_unique<std::vector<unsigned char>>();
        if (!ReadWholeFile(path, *bytes) || bytes->empty()) continue;
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(bytes->data(), static_cast<int>(bytes->size()))) continue;
        Release();
        translator_ = std::move(translator);
        data_ = std::move(bytes);
        code_ = code;
        loaded = true;
    }
    if (!loaded) return code_;
    // Qt's own texts (message box buttons, file dialogs) in the language too, where the
    // system has them; the program's file is installed last so that its texts win.
    const QString qtFile = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_" +
                           QString::fromLatin1(QtLanguageOf(code_)) + ".qm";
    auto qt = std::make_unique<QTranslator>();
    if (QFile::exists(qtFile) && qt->load(qtFile)) {
        qtTranslator_ = std::move(qt);
        QCoreApplication::installTranslator(qtTranslator_.get());
    }
    QCoreApplication::installTranslator(translator_.get());
    return code_;
}

void LanguageLibrary::Release()
{
    if (translator_) QCoreApplication::removeTranslator(translator_.get());
    if (qtTranslator_) QCoreApplication::removeTranslator(qtTranslator_.get());
    translator_.reset();
    qtTranslator_.reset();
    data_.reset();
    code_.clear();
}

}  // namespace platform
