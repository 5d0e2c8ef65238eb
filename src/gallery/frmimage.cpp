#include "gallery/frmimage.h"

#include "app/command_table.h"
#include "app/globals.h"
#include "extraction/database_file.h"
#include "mainwindow/command_states.h"
#include "mainwindow/form1.h"
#include "platform/commands.h"
#include "platform/files.h"
#include "platform/menus.h"
#include "platform/msgbox.h"
#include "platform/toolbar.h"
#include "platform/twips.h"
#include "platform/wildcard.h"
#include "services/file_dialogs.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImageReader>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPalette>

#include <cmath>

namespace {

// Designed image area; one grid cell adds the window's frame to it.
constexpr int kSketchSize = 2430;
constexpr int kLoadFrameX = 120;
constexpr int kLoadFrameY = 405;
// The frame a zoom step leaves around the picture.
constexpr int kZoomFrameX = 90;
constexpr int kZoomFrameY = 375;
constexpr double kZoomFactor = 1.2;
constexpr float kZoomInLimit = 12000;
constexpr float kZoomOutLimit = 1200;

int ToTwips(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

frmImage::frmImage() : MdiChildForm(TheForm1()) {
    setObjectName("frmImage");
    SetFixedBorder(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 255));
    setPalette(pal);
    setAutoFillBackground(true);
    SubWindow()->setWindowIcon(Frame()->windowIcon());
    SetCaption("VarText");
    // A database dropped on the picture opens as on the main window.
    setAcceptDrops(true);

    Sketch = new ImageControl(this);
    Sketch->setObjectName("Sketch");
    Sketch->Move(0, 0, kSketchSize, kSketchSize);
    // A double-click opens the picture once the click is handled.
    connect(Sketch, &ImageControl::DblClick, this,
            [this] { Commands::Post(this, [this] { Sketch_DblClick(); }); });
    connect(Sketch, &ImageControl::MouseUp, this, &frmImage::Sketch_MouseUp);
    // Ctrl with the wheel zooms as Zoom In and Zoom Out do, when they may.
    connect(Sketch, &ImageControl::ZoomWheel, this, [this](bool in) {
        Commands::Post(this, [this, in] {
            mnuTools->Choose(in ? ToolsItem::ZoomIn : ToolsItem::ZoomOut);
        });
    });

    // The bar's menus in order; Database and Help as the main window's.
    auto add = [this](MenuKind kind) {
        Menu* m = AddMenu(MenuName(kind), MenuCaption(kind));
        AddMenuItems(m, kind, InImageWindow);
        return m;
    };
    mnuData = add(MenuKind::Data);
    mnuData->Click = [this](int i) { mnuDataItem_Click(i); };
    mnuImage = add(MenuKind::Image);
    mnuImage->Click = [this](int i) { mnuImageItem_Click(i); };
    mnuTools = add(MenuKind::Tools);
    mnuTools->Click = [this](int i) { mnuToolsItem_Click(i); };
    mnuWindow = add(MenuKind::Window);
    mnuWindow->SetWindowList(Frame()->mdiArea());
    mnuWindow->Click = [this](int i) { mnuWindowItem_Click(i); };
    mnuHelp = add(MenuKind::Help);
    mnuHelp->Click = [this](int i) { mnuHelpItem_Click(i); };

    Form_Load();
}

frmImage::~frmImage() = default;

Form1* frmImage::Main() const { return qobject_cast<Form1*>(Frame()); }

QImage frmImage::LoadPicture(const QString& path) {
    QImageReader reader(path);
    // The content decides, not the name: a damaged .bmp must not pass.
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

void frmImage::ShowDamagedSketch(int n) {
    Sketch->SetPlaceholderText("Sketch " + QString::number(n) + " is damaged");
    for (const CommandRow* row : PictureCommands())
        if (Menu* menu = ChildMenu(this, MenuName(row->menu))) menu->SetItemEnabled(row->index, false);
}

void frmImage::Form_Load() {
    Form1* main = Main();
    for (int i = DataItem::FirstRecent; i <= DataItem::LastRecent; ++i) {
        const QString caption = main ? main->mnuData->ItemCaption(i) : QString();
        mnuData->SetItemCaption(i, caption);
        // An empty recent entry is just its accelerator and a blank.
        mnuData->SetItemVisible(i, !Like(caption, "&[12345] "));
    }
    // Export as the main window has it: the images of the database are there.
    mnuData->SetItemEnabled(DataItem::ExportAll,
                            main && main->mnuData->ItemEnabled(DataItem::ExportAll));
    SetOuterSize(kSketchSize + kLoadFrameX, kSketchSize + kLoadFrameY);
}

void frmImage::Form_Unload(bool&) {
    Form1* main = Main();
    if (!main) return;
    // This window still counts while it closes.
    if (main->ChildForms().size() == 1) EnterNoImageWindowState(main);
}

void frmImage::mnuDataItem_Click(int Index) {
    Form1* main = Main();
    if (!main) return;
    if (Index == DataItem::Open || Index == DataItem::View || Index == DataItem::ExportAll ||
        (Index >= DataItem::FirstRecent && Index <= DataItem::LastRecent) || Index == DataItem::Exit)
        main->mnuDataItem_Click(Index);
}

void frmImage::mnuHelpItem_Click(int Index) {
    Form1* main = Main();
    if (main && (Index == HelpItem::Documentation || Index == HelpItem::About))
        main->mnuHelpItem_Click(Index);
}

void frmImage::mnuToolsItem_Click(int Index) {
    switch (Index) {
    case ToolsItem::LoadSingleImage:
        LoadSingleImage();
        break;
    case ToolsItem::ZoomIn:
        Zoom(true);
        break;
    case ToolsItem::ZoomOut:
        Zoom(false);
        break;
    case ToolsItem::PreviousImages:
    case ToolsItem::NextImages:
        if (Form1* main = Main()) main->mnuToolsItem_Click(Index);
        break;
    default:
        break;
    }
}

void frmImage::LoadSingleImage() {
    Form1* main = Main();
    if (!main) return;
    // Linux paths keep their case, or the file could not be found again.
    SelectedFile = ShowOpenDialog(QString(), WorkDir, {DialogFilter("Bitmaps (*.bmp)", "*.bmp")});
    main->Toolbar->Refresh();
    if (SelectedFile.isEmpty()) return;

    // Read first: a file that is no picture must not leave an empty window.
    const QImage picture = LoadPicture(SelectedFile);
    if (picture.isNull()) {
        MsgBox(QString("The file:") + CRLF + "\"" + SelectedFile + "\"" + CRLF +
                   "cannot be read as a picture.",
               QMessageBox::Warning, QMessageBox::Ok, AppTitle);
        SelectedFile.clear();
        return;
    }

    auto* f = new frmImage;
    f->SetPicture(picture);
    f->SetCaption(Dir(SelectedFile, Lookup::WithHidden));
    // A window outside the grid gets the state of the set that is open.
    for (int set : {ToolsItem::PreviousImages, ToolsItem::NextImages})
        f->mnuTools->SetItemEnabled(set, main->mnuTools->ItemEnabled(set));
    f->Move(ToTwips(main->ScaleWidth() / 2.0 - f->Width() / 2.0),
            ToTwips(main->ScaleHeight() / 2.0 - f->Height() / 2.0));
    f->ShowChild();
    f->Refresh();
    SelectedFile.clear();
}

void frmImage::Zoom(bool in) {
    if (WindowState() != Qt::WindowNoState) return;
    if (in && Sketch->Width() > kZoomInLimit) return;
    if (!in && Sketch->Width() < kZoomOutLimit) return;
    Sketch->SetStretch(true);
    const double factor = in ? kZoomFactor : 1.0 / kZoomFactor;
    Sketch->SetWidth(static_cast<float>(static_cast<double>(Sketch->Width()) * factor));
    Sketch->SetHeight(static_cast<float>(static_cast<double>(Sketch->Height()) * factor));
    SetOuterSize(ToTwips(Sketch->Width() + kZoomFrameX), ToTwips(Sketch->Height() + kZoomFrameY));
}

void frmImage::mnuWindowItem_Click(int Index) {
    switch (Index) {
    case WindowItem::Cascade:
        CascadeKeepingSizes(Frame()->mdiArea());
        break;
    case WindowItem::Tile:
        TileSideBySide(Frame()->mdiArea());
        break;
    case WindowItem::ArrangeIcons:
        ArrangeIcons(Frame()->mdiArea());
        break;
    case WindowItem::CloseAll:
        // Each closing window runs its unload; the last sets the state.
        for (MdiChildForm* form : Frame()->ChildForms()) form->Unload();
        break;
    default:
        break;
    }
}

// As the Image menu's Open: nothing where this window has it off.
void frmImage::Sketch_DblClick() { mnuImage->Choose(ImageItem::Open); }

void frmImage::dragEnterEvent(QDragEnterEvent* event) {
    if (!DraggedDatabase(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void frmImage::dropEvent(QDropEvent* event) {
    Form1* main = Main();
    const QString path = DraggedDatabase(event->mimeData());
    if (!main || path.isEmpty()) return;
    event->acceptProposedAction();
    Commands::Post(main, [main, path] { main->OpenDatabaseFile(path); });
}

void frmImage::Sketch_MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers, QPoint At) {
    if (Button != Qt::RightButton) return;
    mnuImage->qmenu()->popup(Sketch->mapToGlobal(At));
}
