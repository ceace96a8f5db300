/*
 * Checks new names before they go to the back end and passes the other operations straight to the
 * repository. The checks are static and return the message to show, so TeamController can run them
 * before it sends an event, and createUser and createCrew run them again here. A refusal comes
 * back as a failed Result in the same Task type as a repository answer, so callers handle one kind
 * of outcome.
 */
#pragma once

#include "core/network/input_limits.h"
#include "features/team/domain/team_repository.h"

#include <QCoreApplication>

#include <memory>

namespace brindle {

// The team operations, passed through to the repository once a new user or crew is one the
// back end takes.
class TeamUseCases {
public:
    // Translated at each call, not held in a constant, so the text follows the translator
    // installed at that moment. A translation must keep %1.
    static QString nameTooLong()
    {
        return QCoreApplication::translate("TeamUseCases", "El nombre admite hasta %1 caracteres").arg(inputLimits::personName);
    }
    static QString usernameTooLong()
    {
        return QCoreApplication::translate("TeamUseCases", "El usuario admite hasta %1 caracteres").arg(inputLimits::username);
    }
    static QString usernameCharacters()
    {
        return QCoreApplication::translate("TeamUseCases", "El usuario sólo admite letras, números, punto, guion y guion bajo");
    }
    static QString crewNameTooLong()
    {
        return QCoreApplication::translate("TeamUseCases", "El nombre de la cuadrilla admite hasta %1 caracteres").arg(inputLimits::crewName);
    }

    // What the back end would refuse in a new user's (trimmed, non-empty) name and user name, or
    // in a crew's name; empty when nothing.
    static QString userProblem(const QString &displayName, const QString &username)
    {
        // Tested in this order, and only the first problem is told. A trimmed length equal to the
        // limit passes. size() counts UTF-16 units, so most emoji count as two or more.
        if (displayName.trimmed().size() > inputLimits::personName)
            return nameTooLong();
        const QString user = username.trimmed();
        if (user.size() > inputLimits::username)
            return usernameTooLong();
        return inputLimits::isUsername(user) ? QString() : usernameCharacters();
    }
    static QString crewProblem(const QString &name)
    {
        return name.trimmed().size() > inputLimits::crewName ? crewNameTooLong() : QString();
    }

    explicit TeamUseCases(std::shared_ptr<TeamRepository> repository) : m_repo(std::move(repository)) {}
    QCoro::Task<Result<QList<AppUser>>> getUsers() { return m_repo->getUsers(); }
    QCoro::Task<Result<QList<Crew>>> getCrews() { return m_repo->getCrews(); }
    QCoro::Task<Result<Unit>> createUser(QString displayName, bool isSupervisor, QString username)
    {
        // The check trims copies of its own and the arguments go on as given, so a caller that
        // wants them trimmed does so first, as TeamController does.
        if (const QString problem = userProblem(displayName, username); !problem.isEmpty())
            return refused(problem);
        return m_repo->createUser(std::move(displayName), isSupervisor, std::move(username));
    }
    QCoro::Task<Result<Unit>> createCrew(QString name)
    {
        if (const QString problem = crewProblem(name); !problem.isEmpty())
            return refused(problem);
        return m_repo->createCrew(std::move(name));
    }
    QCoro::Task<Result<Unit>> setUserActive(QString userId, bool active) { return m_repo->setUserActive(std::move(userId), active); }
    QCoro::Task<Result<Unit>> assignSupervisors(QString crewId, QStringList ids)
    {
        return m_repo->assignSupervisors(std::move(crewId), std::move(ids));
    }

private:
    static QCoro::Task<Result<Unit>> refused(QString problem) { co_return Result<Unit>::failure(Failure::server(problem)); }

    std::shared_ptr<TeamRepository> m_repo;
};

} // namespace brindle
