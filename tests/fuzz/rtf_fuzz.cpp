// libFuzzer harness for the rich-text reader: any input is read without a
// crash, a hang or a sanitizer finding, and what was read survives the
// writer and a second read with its text unchanged.
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument first;
    if (zarno::rtf::read(input, first) != zarno::rtf::ReadResult::Ok)
        return 0;
    QTextDocument second;
    if (zarno::rtf::read(zarno::rtf::write(first), second) != zarno::rtf::ReadResult::Ok)
        std::abort();
    if (first.toPlainText() != second.toPlainText())
        std::abort();
    return 0;
}
