#pragma once

// One of the real programs started on a data folder, its message boxes
// answered with their defaults and written to a log the test reads.

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <sys/types.h>

namespace zarno::testing {

class ProgramProcess {
public:
    ProgramProcess(const QString& program, const QString& home,
                   const QMap<QString, QString>& extra = {})
        : m_program(program), m_log(home + QStringLiteral(".") + program + QStringLiteral(".log"))
    {
        QFile::remove(m_log);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZARNO_HOME"), home);
        env.insert(QStringLiteral("ZARNO_DIALOG_LOG"), m_log);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ZARNOPAK_WAIT_MS"), QStringLiteral("0"));
        for (auto it = extra.begin(); it != extra.end(); ++it)
            env.insert(it.key(), it.value());
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setReadChannel(QProcess::StandardOutput);
    }
    ~ProgramProcess()
    {
        QFile::remove(m_log);
        kill();
    }

    void start(const QStringList& arguments = {})
    {
        m_process.start(QStringLiteral(ZARNO_BIN_DIR "/") + m_program, arguments);
        m_process.waitForStarted();
    }
    QProcess& process() { return m_process; }
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    pid_t pid() const { return pid_t(m_process.processId()); }

    // What it wrote on its standard output so far.
    QString output()
    {
        m_output += QString::fromLocal8Bit(m_process.readAllStandardOutput());
        return m_output;
    }

    // Stopped by a signal: the state letter of /proc/<pid>/stat.
    bool stopped() const
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid()));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        return close > 0 && line.size() > close + 2 && line[close + 2] == 'T';
    }

    void signal(int number) const
    {
        if (m_process.state() != QProcess::NotRunning)
            ::kill(pid(), number);
    }
    void kill()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        ::kill(pid(), SIGKILL);
        waitUntilEnded(15000);
    }
    // Asks it to end as the desktop does at the end of a session; its exit
    // code, or -1 when it did not end in time.
    int terminate()
    {
        signal(SIGTERM);
        if (!waitUntilEnded(15000))
            return -1;
        return m_process.exitCode();
    }
    // The state tells: the process may end inside an event loop spun
    // meanwhile, and waiting for its end then returns at once.
    bool waitUntilEnded(int ms)
    {
        return QTest::qWaitFor([&] { return m_process.state() == QProcess::NotRunning; }, ms);
    }

    QStringList prompts() const
    {
        QStringList list;
        QFile file(m_log);
        if (file.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : file.readAll().split('\n')) {
                if (!line.isEmpty())
                    list << QJsonDocument::fromJson(line)
                                .object()[QStringLiteral("prompt")]
                                .toString();
            }
        }
        return list;
    }

private:
    QString m_program;
    QString m_log;
    QString m_output;
    QProcess m_process;
};

} // namespace zarno::testing
