#pragma once

// Reading printed PDF files back with the poppler tools.
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The tool's output, or "<failed>".
inline QString runPdfTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<failed>");
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Whether pdfinfo reports the pages wider than tall.
inline bool pdfIsLandscape(const QString& info)
{
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(info);
    return size.hasMatch() && size.captured(1).toDouble() > size.captured(2).toDouble();
}
