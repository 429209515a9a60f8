// The cctray decoder on feeds as Jenkins and GoCD write them, and what it refuses; the feed's
// address split into what is kept and what is secret.
#include "Fixture.h"
#include "QtPrinters.h"

#include "integrations/cctray/CCTrayFeedAddress.h"
#include "integrations/cctray/CCTrayProject.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Status = CCTrayProject::Status;

namespace {

QDateTime utc(int hour, int minute, int msec = 0)
{
    return QDateTime(QDate(2026, 12, 1), QTime(hour, minute, 0, msec), Qt::UTC);
}

TEST(CCTrayFeed, ReadsJenkinsAndGoCDFeedsWithTheirTimesAndLeavesOutWhatItDoesNotKnow)
{
    const QList<CCTrayProject> jenkins = CCTrayFeed::decode(readFixture(TARNLET_CCTRAY_FIXTURES, "jenkins_cc.xml"));
    ASSERT_EQ(jenkins.size(), 3);
    EXPECT_EQ(jenkins[0],
        (CCTrayProject {
            u"api"_s, Status::Success, false, u"412"_s, utc(10, 0), QUrl(u"https://jenkins.example.com/job/api/"_s) }));
    EXPECT_TRUE(jenkins[1].building);
    EXPECT_TRUE(jenkins[1].failed());
    EXPECT_EQ(jenkins[2].lastBuildTime, std::nullopt) << "a project never built names no time";
    EXPECT_TRUE(jenkins[2].label.isEmpty());

    const QList<CCTrayProject> gocd = CCTrayFeed::decode(readFixture(TARNLET_CCTRAY_FIXTURES, "gocd_cctray.xml"));
    ASSERT_EQ(gocd.size(), 3);
    EXPECT_EQ(gocd[0].name, u"deploy :: build"_s);
    EXPECT_EQ(gocd[0].lastBuildTime, utc(10, 0));
    EXPECT_EQ(gocd[1].status, Status::Exception);
    EXPECT_EQ(gocd[1].lastBuildTime, utc(10, 0, 123)) << "+0100 without a colon";
    EXPECT_EQ(gocd[2].status, Status::Unknown);
    EXPECT_EQ(gocd[2].lastBuildTime, QDateTime(QDate(2026, 12, 1), QTime(10, 0), Qt::LocalTime));
    EXPECT_TRUE(gocd[2].webUrl.isEmpty()) << "only http and https pages";

    EXPECT_EQ(CCTrayFeed::parseTime(u"2026-12-01T10:00:00-03:30"), utc(13, 30));
    EXPECT_EQ(CCTrayFeed::parseTime(u"2026-13-01T10:00:00Z"), std::nullopt);
    EXPECT_EQ(CCTrayFeed::parseTime(u"yesterday"), std::nullopt);

    const auto projects
        = CCTrayFeed::decode("<!-- a comment --><Projects><Server/><Project name=\" a\u202e\n\" /><Project name=\"a\" "
                             "lastBuildStatus=\"Failure\"/></Projects>\n");
    ASSERT_EQ(projects.size(), 1) << "a name that repeats is kept once";
    EXPECT_EQ(projects[0].name, u"a"_s) << "cleaned of controls and bidi overrides";
    EXPECT_EQ(projects[0].status, Status::Unknown);

    for (const QByteArray &broken : { QByteArray(), QByteArray("<Project name=\"a\"/>"),
             QByteArray("<Projects><Project lastBuildStatus=\"Success\"/></Projects>"),
             QByteArray("<Projects><Project name=\"\"/></Projects>"), QByteArray("<Projects><Project name=\"a\">"),
             QByteArray("<Projects></Projects><Projects/>"), QByteArray("{\"projects\": []}") })
        EXPECT_THROW(CCTrayFeed::decode(broken), CCTrayDecodeError) << broken.constData();
    EXPECT_TRUE(CCTrayFeed::decode("<Projects/>").isEmpty());
}

TEST(CCTrayFeedAddress, KeepsTheAddressAndSendsCredentialsOnlyEncryptedOrToThisComputer)
{
    const auto buildkite = CCTrayFeedAddress::parse(u" https://cc.buildkite.com/org.xml?access_token=s3cret#x "_s);
    ASSERT_EQ(buildkite.index(), 0u);
    const auto &[address, credentials] = std::get<0>(buildkite);
    EXPECT_EQ(address.text(), u"https://cc.buildkite.com/org.xml"_s);
    EXPECT_EQ(credentials.query, u"access_token=s3cret"_s);
    EXPECT_EQ(address.requestUrl(credentials), QUrl(u"https://cc.buildkite.com/org.xml?access_token=s3cret"_s));
    EXPECT_EQ(CCTrayCredentials::decode(credentials.encode()), credentials);
    EXPECT_EQ(CCTrayFeedAddress::stored(address.text()).url, address.url);
    EXPECT_FALSE(CCTrayFeedAddress::stored(u"https://cc.buildkite.com/org.xml?access_token=s3cret"_s).isValid());

    const auto jenkins = CCTrayFeedAddress::parse(u"https://me:tok@jenkins.example.com:8443/cc.xml"_s);
    ASSERT_EQ(jenkins.index(), 0u);
    EXPECT_EQ(std::get<0>(jenkins).first.hostAndPath(), u"jenkins.example.com:8443/cc.xml"_s);
    EXPECT_EQ(std::get<0>(jenkins).second, (CCTrayCredentials { {}, u"me"_s, u"tok"_s }));

    EXPECT_EQ(CCTrayFeedAddress::parse(u"http://ci.example.com/cc.xml"_s).index(), 0u)
        << "plain http without credentials";
    EXPECT_EQ(CCTrayFeedAddress::parse(u"http://ci.example.com/cc.xml?token=1"_s).index(), 1u);
    EXPECT_EQ(CCTrayFeedAddress::parse(u"http://ci.example.com/cc.xml"_s, u"me"_s, u"pw"_s).index(), 1u);
    EXPECT_EQ(CCTrayFeedAddress::parse(u"http://127.0.0.1:8153/go/cctray.xml"_s, u"me"_s, u"pw"_s).index(), 0u);
    EXPECT_EQ(CCTrayFeedAddress::parse(u"https://ci.example.com/cc.xml"_s, {}, u"pw"_s).index(), 1u)
        << "a password needs its user";
    for (const QString &none : { u"ci.example.com/cc.xml"_s, u"ftp://ci.example.com/cc.xml"_s, u"file:///cc.xml"_s })
        EXPECT_EQ(CCTrayFeedAddress::parse(none).index(), 1u) << none.toStdString();
}

} // namespace
