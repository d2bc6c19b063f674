<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fa_IR">
<context>
    <name>ShownText</name>
    <message>
        <source>0123456789</source>
        <translation>۰۱۲۳۴۵۶۷۸۹</translation>
    </message>
    <message>
        <source>, </source>
        <translation>، </translation>
    </message>
    <message>
        <source>Input cancelled by the user</source>
        <translation>کاربر ورودی را لغو کرد</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid floating point value</source>
        <translation>«%1» عدد اعشاری معتبری نیست</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>&apos;%1&apos; is not a valid integer value</translation>
    </message>
    <message>
        <source>Command: %1</source>
        <translation>فرمان: %1</translation>
    </message>
    <message>
        <source>Unknown command &quot;%1&quot;.  Press F1 for help.</source>
        <translation>فرمان ناشناخته «%1». برای راهنما F1 را بزنید.</translation>
    </message>
    <message>
        <source>Invalid option keyword.</source>
        <translation>گزینه نامعتبر است.</translation>
    </message>
    <message>
        <source>Linetype &quot;%1&quot; not found. Use the LOAD option to load it.</source>
        <translation>نوع خط «%1» یافت نشد. با گزینه LOAD آن را بارگذاری کنید.</translation>
    </message>
    <message>
        <source>Can&apos;t find file &quot;%1&quot;.</source>
        <translation>پرونده «%1» یافت نشد.</translation>
    </message>
    <message>
        <source>Requires a positive number.</source>
        <translation>عددی مثبت لازم است.</translation>
    </message>
    <message>
        <source>Requires a valid angle.</source>
        <translation>زاویه‌ای معتبر لازم است.</translation>
    </message>
    <message>
        <source>Cannot find layer &quot;%1&quot;.</source>
        <translation>لایه «%1» یافت نشد.</translation>
    </message>
    <message>
        <source>Cannot find linetype &quot;%1&quot;.</source>
        <translation>نوع خط «%1» یافت نشد.</translation>
    </message>
    <message>
        <source>Invalid color.</source>
        <translation>رنگ نامعتبر است.</translation>
    </message>
    <message>
        <source>Cannot find text style &quot;%1&quot;.</source>
        <translation>سبک متن «%1» یافت نشد.</translation>
    </message>
    <message>
        <source>Everything has been undone</source>
        <translation>همه چیز واگردانده شد</translation>
    </message>
    <message>
        <source>Undone: %1</source>
        <translation>واگردانده شد: %1</translation>
    </message>
    <message>
        <source>Redone: %1</source>
        <translation>از نو انجام شد: %1</translation>
    </message>
    <message>
        <source>Nothing to redo</source>
        <translation>چیزی برای ازنو نیست</translation>
    </message>
    <message>
        <source>Requires a positive integer.</source>
        <translation>عدد صحیح مثبتی لازم است.</translation>
    </message>
    <message>
        <source>Requires an integer value.</source>
        <translation>عدد صحیحی لازم است.</translation>
    </message>
    <message>
        <source>Regenerating model.</source>
        <translation>بازسازی نقشه.</translation>
    </message>
    <message>
        <source>Enter the number of operations to undo &lt;1&gt;: </source>
        <translation>شمار کارهایی را که واگردانده شوند وارد کنید &lt;1&gt;: </translation>
    </message>
    <message>
        <source>*Cancel*</source>
        <translation>*لغو*</translation>
    </message>
    <message>
        <source>Shape file loaded: %1</source>
        <translation>پرونده شکل بارگذاری شد: %1</translation>
    </message>
    <message>
        <source>No valid hatch boundary found.</source>
        <translation>مرز معتبری برای هاشور یافت نشد.</translation>
    </message>
    <message>
        <source>Select objects: </source>
        <translation>موضوع‌ها را انتخاب کنید: </translation>
    </message>
    <message>
        <source>Specify start point: </source>
        <translation>نقطه آغاز را مشخص کنید: </translation>
    </message>
    <message>
        <source>Specify next point or [Undo]: </source>
        <translation>نقطه بعدی را مشخص کنید یا [Undo]: </translation>
    </message>
    <message>
        <source>Specify next point or [Close/Undo]: </source>
        <translation>نقطه بعدی را مشخص کنید یا [Close/Undo]: </translation>
    </message>
    <message>
        <source>%1 changed</source>
        <translation>%1 تغییر</translation>
    </message>
    <message>
        <source>%1 added</source>
        <translation>%1 افزوده</translation>
    </message>
    <message>
        <source>%1 erased</source>
        <translation>%1 پاک‌شده</translation>
    </message>
    <message>
        <source>settings</source>
        <translation>تنظیمات</translation>
    </message>
    <message>
        <source>new handles</source>
        <translation>شناسه‌های تازه</translation>
    </message>
    <message>
        <source>The text height must be greater than zero: the text was not written.</source>
        <translation>ارتفاع متن باید بزرگ‌تر از صفر باشد؛ متن نوشته نشد.</translation>
    </message>
    <message>
        <source>The text was not written into the drawing.</source>
        <translation>متن در نقشه نوشته نشد.</translation>
    </message>
    <message>
        <source>No polyline was picked.</source>
        <translation>هیچ پلی‌لاینی انتخاب نشد.</translation>
    </message>
    <message>
        <source>No text was picked.</source>
        <translation>هیچ متنی انتخاب نشد.</translation>
    </message>
    <message>
        <source>There is no file %1.</source>
        <translation>پرونده‌ای با نشانی %1 وجود ندارد.</translation>
    </message>
    <message>
        <source>cannot open %1: %2</source>
        <translation>پرونده %1 باز نمی‌شود: %2</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>پوشه است، نه پرونده</translation>
    </message>
</context>
<context>
    <name>navisaz::TForm1</name>
    <message>
        <source>The help page could not be opened. Open it yourself in a web browser:

%1</source>
        <translation>صفحهٔ راهنما باز نشد. آن را خودتان در یک مرورگر وب باز کنید:

%1</translation>
    </message>
</context>
<context>
    <name>navisaz::drawing::DrawingWindow</name>
    <message>
        <source>Object &amp;snap</source>
        <translation>&amp;گیرش</translation>
    </message>
    <message>
        <source>&amp;Ortho</source>
        <translation>&amp;متعامد</translation>
    </message>
    <message>
        <source>&amp;Line weights</source>
        <translation>&amp;ضخامت خطوط</translation>
    </message>
    <message>
        <source>Command:</source>
        <translation>فرمان:</translation>
    </message>
    <message>
        <source>Navisaz drawing - %1%2</source>
        <translation>نقشه نویساز - %1%2</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;پرونده</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;جدید</translation>
    </message>
    <message>
        <source>&amp;Open DXF...</source>
        <translation>&amp;باز کردن DXF...</translation>
    </message>
    <message>
        <source>Open drawing</source>
        <translation>باز کردن نقشه</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;ذخیره</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>ذخیره &amp;با نام...</translation>
    </message>
    <message>
        <source>&amp;Recent files</source>
        <translation>پرونده‌های &amp;اخیر</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;ویرایش</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;واگرد</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;ازنو</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;نما</translation>
    </message>
    <message>
        <source>Zoom &amp;extents</source>
        <translation>بزرگ‌نمایی &amp;کل نقشه</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;تنظیمات</translation>
    </message>
    <message>
        <source>Drafting &amp;settings...</source>
        <translation>&amp;تنظیمات ترسیم...</translation>
    </message>
    <message>
        <source>Save drawing as</source>
        <translation>ذخیره نقشه با نام</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>ذخیره شد: %1</translation>
    </message>
    <message>
        <source>The drawing %1 cannot be opened.

%2

%3 stays open.</source>
        <translation>نقشه %1 باز نمی‌شود.

%2

%3 باز می‌ماند.</translation>
    </message>
    <message>
        <source>1 found, %1 total</source>
        <translation>۱ مورد یافت شد، روی هم %1</translation>
    </message>
    <message>
        <source>%1 found, %2 total</source>
        <translation>%1 مورد یافت شد، روی هم %2</translation>
    </message>
    <message>
        <source>Point or option keyword required.</source>
        <translation>یک نقطه یا یکی از گزینه‌ها لازم است.</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;راهنما</translation>
    </message>
    <message>
        <source>Navisaz &amp;help</source>
        <translation>&amp;راهنمای نویساز</translation>
    </message>
</context>
<context>
    <name>navisaz::drawing::SnapSettingsDialog</name>
    <message>
        <source>Drafting settings</source>
        <translation>تنظیمات ترسیم</translation>
    </message>
    <message>
        <source>Object snap on (F3)</source>
        <translation>گیرش روشن (F3)</translation>
    </message>
    <message>
        <source>Ortho (F8)</source>
        <translation>متعامد (F8)</translation>
    </message>
    <message>
        <source>Endpoint</source>
        <translation>نقطه پایانی</translation>
    </message>
    <message>
        <source>Midpoint</source>
        <translation>نقطه میانی</translation>
    </message>
    <message>
        <source>Centre</source>
        <translation>مرکز</translation>
    </message>
    <message>
        <source>Node</source>
        <translation>گره</translation>
    </message>
    <message>
        <source>Insertion</source>
        <translation>نقطه درج</translation>
    </message>
    <message>
        <source>Nearest</source>
        <translation>نزدیک‌ترین</translation>
    </message>
</context>
</TS>
