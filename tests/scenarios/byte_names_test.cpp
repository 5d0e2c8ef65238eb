// SPDX-License-Identifier: GPL-3.0-or-later
// A database whose name is no UTF-8 (a Latin-1 name from an old disk),
// dropped on the window from a file manager: it opens by its bytes, the
// caption shows its name with a replacement mark, and it is neither listed
// nor stored as the last database.
#include "support/main_window_test.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScopeGuard>
#include <QTest>
#include <QUrl>

#include <unistd.h>

namespace {

class ByteNameTest : public MainWindowTest {};

TEST_F(ByteNameTest, ADroppedDatabaseWithALatin1NameOpens) {
    const QString known = Database("palm/diddlebugdb.pdb", 2);
    Arrange({{"RecDiddleBase_01", known}, {"LastDiddleBase", known}});
    Load();
    const QByteArray bytes = QFile::encodeName(Path("palm")) + "/skizze\xE4.pdb";
    ASSERT_TRUE(fixtures::WriteFile(bytes.toStdString(),
                                    fixtures::MakeDiddleBugDB(fixtures::PatternSketches(3))));
    // Qt cannot remove it by its name: the test does, by its bytes.
    const auto removed = qScopeGuard([&] { ::unlink(bytes.constData()); });

    QMimeData data;
    data.setUrls({QUrl("file://" + QString::fromLatin1(bytes.toPercentEncoding("/")))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form, &drop);
    ASSERT_TRUE(drop.isAccepted());

    ASSERT_TRUE(QTest::qWaitFor([&] { return form->session().imageCount() == 3; }, 20000));
    EXPECT_EQ(form->windowTitle(),
              "Skribbon - [" + Path("palm") + QString::fromUtf8("/skizze\xEF\xBF\xBD.pdb]"));
    EXPECT_EQ(Stored("RecDiddleBase_01"), known);
    EXPECT_EQ(Stored("RecDiddleBase_02"), "<absent>");
    EXPECT_EQ(Stored("LastDiddleBase"), known);
}

}  // namespace
