#include "platform/ProgramStart.h"

#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <cstring>

namespace zarno {

namespace {

ProgramStartSeam* g_seam = nullptr;

// The cause a start cannot get past, found before trying it.
bool checkRunnable(const QString& program, StartFailure* failure)
{
    const QFileInfo info(program);
    int number = 0;
    if (!info.exists())
        number = ENOENT;
    else if (!info.isFile() || !info.isExecutable())
        number = EACCES;
    if (number == 0)
        return true;
    if (failure)
        *failure = {number, QString::fromLocal8Bit(std::strerror(number))};
    return false;
}

} // namespace

ProgramStartSeam::ProgramStartSeam()
{
    Q_ASSERT(!g_seam);
    g_seam = this;
}

ProgramStartSeam::~ProgramStartSeam()
{
    g_seam = nullptr;
}

ProgramStartSeam* ProgramStartSeam::active()
{
    return g_seam;
}

bool startProgram(const QString& program, const QStringList& arguments, StartFailure* failure)
{
    if (g_seam) {
        g_seam->m_calls.append({program, arguments});
        if (g_seam->m_forced) {
            if (!g_seam->m_result && failure)
                *failure = {ENOENT, QString::fromLocal8Bit(std::strerror(ENOENT))};
            return g_seam->m_result;
        }
        return checkRunnable(program, failure);
    }
    if (!checkRunnable(program, failure))
        return false;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (process.startDetached())
        return true;
    if (failure)
        *failure = {-1, process.errorString()};
    return false;
}

} // namespace zarno
