package android.app;

public class Activity {
    public void startActivity(android.content.Intent intent) {}
    public void finish() {}
}
